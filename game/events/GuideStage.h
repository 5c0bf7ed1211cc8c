// The guides' stage shared by the briefing and the debriefing: the layout with the two guide
// characters and the vehicle, the backdrop and the turning sunburst behind it, and the vehicle's
// frames changing about once a second.
#pragma once

#include "core/LinkedList.h"
#include "core/List.h"
#include "math/Fixed.h"

namespace gfx {
class TexturedQuad;
}
namespace gui {
class View;
class ViewController;
}  // namespace gui

class GuideStage {
public:
    static constexpr char const* kLayout = "xml/game/briefingscreen.xml";
    static constexpr char const* kBackdrop = "nis/Background.png";
    static constexpr char const* kSunburst = "nis/Parallax.png";
    // The standard biplane's frames when no vehicle micromod is active.
    static constexpr int kBiplaneFrameCount = 5;
    // Milliseconds each vehicle frame shows.
    static constexpr int kFramePeriod = 1000;

    // One spoken line: the sound id, the speaking character ("tamrin" or "oleska") and the mood
    // ("normal", "happy", "concerned" or "explain"); three heap copies, a null text copied as "".
    struct Line {
        char* m_sVo;
        char* m_sCharacter;
        char* m_sMood;
    };
    static Line* NewLine(char const* vo, char const* character, char const* mood);
    static void DeleteLine(Line* line);
    // Deletes every line of the list (of Line*) and empties it.
    static void DeleteLines(Wug::LinkedList& lines);
    // The first line, taken off the list; null when it is empty.
    static Line* TakeFirstLine(Wug::LinkedList& lines);

    GuideStage() = default;
    ~GuideStage() { Release(); }
    GuideStage(GuideStage const&) = delete;
    GuideStage& operator=(GuideStage const&) = delete;

    // The layout with controller as its root's view controller, the sunburst and the backdrop.
    // False, with a debug line naming the layout, when it cannot be read: nothing is built then.
    bool Build(gui::ViewController* controller);
    // The active vehicle micromod's flying sound (looped) and story frames, the first shown at
    // once; without one the standard biplane's sound and five frames, the layout's picture kept
    // until the first change.
    void StartVehicle();
    // The vehicle leaves: its last frame, its "disappear" and "disappear2" animations and its
    // leaving sound.
    void StartVehicleExit();
    // The line's character steps in with the line's mood and the other one steps out; any other
    // character shows nobody, any other mood keeps the character's picture.
    void ShowCharacterSpeaking(Line const& line);
    // Both guides step out (those still standing on the stage).
    void SendGuidesAway();

    // The views' frame.
    void Update(math::Fixed dt);
    // The same angle every frame, whatever the frame's length.
    void TurnSunburst();
    // dt seconds on the frame timer; a frame that has shown its period gives way to the next.
    void AdvanceFrames(math::Fixed dt);
    // Backdrop, sunburst, then the views.
    void Render() const;
    // Deletes the screen and quads, releases the two textures and frees the frame names.
    void Release();

    // Null before Build and after Release.
    gui::View* GetScreen() const { return m_pScreen; }
    gui::View* GetView(char const* name) const;

    gui::View* m_pScreen = nullptr;
    gfx::TexturedQuad* m_pParallax = nullptr;
    gfx::TexturedQuad* m_pBackground = nullptr;
    // Picture paths of the vehicle's frames, heap copies.
    Wug::List<char*> m_aVehicleFrames{5};
    math::Fixed m_fFrameTimer = 0;  // milliseconds
    math::Fixed m_fFramePeriod = kFramePeriod;
    int m_iFrame = 0;

private:
    // The vehicle view shows the picture (its material's textures replaced).
    void ShowVehicleFrame(char const* picture) const;
    void ClearFrames();
};
