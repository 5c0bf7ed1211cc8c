// What the title reports on the debug channel that the host program acts on: a save file it
// could not write ("Save: NAME cannot be opened for writing", ...), a data archive it could
// not read ("Archiver::LoadArc() : NAME is not a valid archive (why)") and the master heap at
// each state's end ("StateManager: heap after NAME (mode M): peak P of S bytes, F free (I at
// start-up)"), which must be back to its start-up free bytes.
#pragma once

namespace host {

class DebugWatch {
public:
    // Forgets what the channel holds so far.
    void Start();
    // Reads what the channel took since the last look, then forgets it. Each save that failed
    // is named on standard error with its path in the current player's directory. Each state's
    // end is printed on standard output with its peak and what it left short of the start-up
    // free bytes; a state that left any short is also named on standard error.
    void Look();

    bool HasLostASave() const { return m_bLostSave; }
    bool HasBadArchive() const { return m_bBadArchive; }
    // A state ended with fewer free bytes on the master heap than there were at start-up.
    bool HasLeftHeapShort() const { return m_bHeapShort; }

private:
    bool m_bLostSave = false;
    bool m_bBadArchive = false;
    bool m_bHeapShort = false;
};

}  // namespace host
