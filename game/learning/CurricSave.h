// The curriculum save's format: its two texts, the file and its copy, read and judged once a
// start, track by track, and the save to write put together from what they hold whole. The level
// manager brings its own track up to date in what is put together and writes it.
#pragma once

#include "core/List.h"

class XmlEdit;

namespace xml {
class Document;
struct Element;
}  // namespace xml

class CurricSave {
public:
    // The assessment's four counts, by their attribute names in the save.
    static constexpr int kCountCount = 4;
    static char const* const kCountNames[kCountCount];
    // The track's element name in the save: "m_iSublevelSet" and the track's number.
    static void TrackName(int track, char (&out)[32]);

    // Reads the save named, and its copy when it is needed, from the player's save location for
    // the track. version is the version text this release writes; achievements whether the
    // track's ladder keeps achievements. What is damaged is named once, here.
    CurricSave(char const* name, char const* version, int track, bool achievements);
    ~CurricSave();
    CurricSave(CurricSave const&) = delete;
    CurricSave& operator=(CurricSave const&) = delete;

    // The version element holding the track whole; null when no text holds it whole, or the
    // save is of another version.
    xml::Element const* GetTrack() const { return m_pTrack; }

    // Puts the save to write together in the text read: every track it holds whole stays, one
    // damaged or missing in it but whole in the other text is taken from there, and one damaged
    // in both is dropped (this track is then written anew whole). Returns its version element to
    // bring this track up to date in, or null when there is no whole save of this version. Once.
    xml::Element* PutTogether(XmlEdit& edit);
    // The document put together; null when nothing was read.
    xml::Document const* GetDocument() const;
    // Moves every other track of the save put together into fresh, a save holding this track
    // alone as its writer writes it, while fresh can still be written with it; a track that
    // cannot be written so is dropped and named. After PutTogether.
    void KeepWritableTracks(xml::Document& fresh, XmlEdit& edit);

private:
    // One text of the save: the file or its copy.
    class SaveText;

    // Chooses the text read first, and the other whose tracks stand in for damaged ones.
    void ChooseTexts(bool fileExists, bool copyExists);
    // Chooses the text each track of the save is taken from, naming what is damaged.
    void ChooseTracks();
    bool IsCurrentTrack(char const* name) const;

    char const* const m_pName;
    char const* const m_pVersionText;
    bool const m_bAchievements;
    char m_sTrack[32];
    SaveText* const m_pFile;  // owned, as the copy is
    SaveText* const m_pCopy;
    SaveText* m_pMain;   // the text read; null when neither can be
    SaveText* m_pOther;  // the copy, when the file is read and both are of this version
    xml::Element* m_pTrack;
    bool m_bOtherVersion;  // the text read is of another version: nothing is read from it
    // The tracks taken from the other text, and those damaged in both, dropped.
    Wug::List<char const*> m_lFromOther{8};
    Wug::List<char const*> m_lDropped{8};
};
