// The opening slideshow: a stack of full pictures from "nis/open_nis/open_nis.xml", each shown
// for its delay and then faded out to reveal the next, with optional music; A or a touch on the
// top picture ends it early. At the end it chooses the next state from the game data store.
#pragma once

#include "core/LinkedList.h"
#include "gui/ViewController.h"
#include "shell/BaseState.h"

namespace gui {
class Image;
}  // namespace gui

class NisState : public BaseState, public gui::ViewController {
public:
    static constexpr char const* kSlideshowFile = "nis/open_nis/open_nis.xml";
    static constexpr char const* kSelectSound = "PESK_MenuSelectSfx_6";
    // The music plays louder than the channel's full volume during the show.
    static constexpr math::Fixed kMusicVolume = math::Fixed::FromRaw(0x16666);
    // The top picture's fade when the child ends the show before it began to fade.
    static constexpr math::Fixed kSkipFade = 2;

    // One picture of the show.
    struct tSlide {
        gui::Image* m_pPicture;  // owned
        math::Fixed m_fDelay;    // seconds before it starts to fade
        math::Fixed m_fFade;     // seconds its fade-out lasts
        bool m_bFading;
    };

    // file: the slideshow to play (tests give their own).
    explicit NisState(char const* file = kSlideshowFile);
    ~NisState() override;

    void Init() override;
    void Spawn() override;
    void Update(math::Fixed dt) override;
    void Render() override;
    void Exit() override;
    // Ends the show: the top picture fades out (unless it already does), the others go at once,
    // and the next state is chosen.
    void Close();

    bool Call(char const* function, gui::Param const* params, int count) override;
    void AnimFinished(gui::View* view, char const* anim) override;

    int GetSlideCount() const { return m_lSlides.GetCount(); }
    // The top slide, or null when none remains.
    tSlide* GetTopSlide() const;
    tSlide* GetSlide(int i) const;
    char const* GetMusicID() const { return m_sMusicID; }
    bool IsClosing() const { return m_bClosing; }
    math::Fixed GetTimer() const { return m_fTimer; }
    EGameState GetNextState() const { return m_eNextState; }

private:
    // Reads the slideshow file and builds every picture, in file order.
    void LoadNisFromXml();
    // Starts the top slide's fade-out; a fade of no length ends at once.
    void StartFade(tSlide* slide, math::Fixed seconds);
    void ProcessPictures(math::Fixed dt);
    // Deletes every slide with its picture, and the music id.
    void Release();
    // Deletes the top slide with its picture.
    void RemoveTopSlide();
    // A press of A this frame.
    static bool APressed();

    char const* const m_sFile;
    Wug::LinkedList m_lSlides;  // of tSlide*, owned; the first is the top picture
    bool m_bFinished = false;
    bool m_bClosing = false;
    char* m_sMusicID = nullptr;  // heap copy, or null
    math::Fixed m_fTimer = 0;
    // Requested with both arguments null: for the story dialogue that is 0, the front-end
    // story; for the front end, screen 0.
    EGameState m_eNextState = kStateFrontend;
};
