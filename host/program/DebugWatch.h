// What the title reports on the debug channel that the host program acts on: a save file it
// could not write ("Save: NAME cannot be opened for writing", ...) and a data archive it could
// not read ("Archiver::LoadArc() : NAME is not a valid archive (why)").
#pragma once

namespace host {

class DebugWatch {
public:
    // Forgets what the channel holds so far.
    void Start();
    // Reads what the channel took since the last look, then forgets it. Each save that failed
    // is named on standard error with its path in the current player's directory.
    void Look();

    bool HasLostASave() const { return m_bLostSave; }
    bool HasBadArchive() const { return m_bBadArchive; }

private:
    bool m_bLostSave = false;
    bool m_bBadArchive = false;
};

}  // namespace host
