// The host program. By default it is the device's application manager for the game module
// (ModuleRun.cpp). With --land-demo it plays a zone's land view (LandDemo.cpp), with
// --events-demo an activator's events (EventsDemo.cpp), with --learning-demo the curriculum
// engine on a question card (LearningDemo.cpp). With --engine-demo it runs the engine's own demo
// of the sample title: the GL surface stand-in and the engine brought up here, headless (two
// frames written as PNGs), played from an input script, or in a window; what the title plays is written as a WAV file beside the pictures, and
// heard in a window. The title's menu screen answers touches with calls that the program reports;
// the Hint button shows the title's 2D meadow (MeadowScene.cpp), whose picks the program reports.
#include "DeviceSettings.h"
#include "EventsDemo.h"
#include "GlobeScene.h"
#include "Help.h"
#include "HostSettings.h"
#include "HostSetup.h"
#include "LandDemo.h"
#include "LearningDemo.h"
#include "MeadowScene.h"
#include "ModuleRun.h"
#include "Options.h"
#include "PassportScreen.h"
#include "Play.h"
#include "Speaker.h"
#include "Window.h"
#include "audio/Sound.h"
#include "audio/SoundManager.h"
#include "capture/Image.h"
#include "core/TextTable.h"
#include "gamebase/TobbGame.h"
#include "gfx/BaseQuad.h"
#include "gfx/ColorQuad.h"
#include "gfx/FadeManager.h"
#include "gfx/FadeScreen.h"
#include "gfx/Font.h"
#include "gfx/Material.h"
#include "gfx/RenderManager.h"
#include "gfx/Sprite.h"
#include "gfx/SpriteManager.h"
#include "gfx/State.h"
#include "gfx/TextBox.h"
#include "gfx/Texture.h"
#include "gfx/TextureManager.h"
#include "gfx/TexturedQuad.h"
#include "gui/Event.h"
#include "gui/View.h"
#include "gui/ViewController.h"
#include "io/IO_Input.h"
#include "io/IO_Keyboard.h"
#include "io/IO_TouchManager.h"
#include "script/Script.h"
#include "vask/AudioHost.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

// The text table's language: "--language", ENGLISH by default.
std::string l_sLanguage = "ENGLISH";

// The sound of a scripted or window run, in the shots' directory.
constexpr char const kRunSound[] = "run.wav";
// The headless run goes on after its two frames until the spoken lines are over.
constexpr double kRunSeconds = 5.0;

// The sample title's first picture: the sea across the bottom, the compass and the flag on a
// translucent panel, under the game's black fade at half; over it all, the title's menu screen,
// whose controller this is.
class SampleGame : public tobb::TobbGame, public gui::ViewController {
public:
    bool Load() {
        m_pSea = Picture("images/sea.png");
        m_pCompass = Picture("images/compass.png");
        m_pFlag = Picture("images/flag.png");
        if (m_pSea == nullptr || m_pCompass == nullptr || m_pFlag == nullptr) {
            return false;
        }
        m_sea.SetTexture(m_pSea);
        m_sea.m_vPosition = {-60, 144, 0};
        m_compass.SetTexture(m_pCompass);
        m_compass.m_vPosition = {90, 76, 0};
        m_compass.m_bCentered = true;
        m_compass.m_vScale = {1.5, 1.5};
        m_flag.SetTexture(m_pFlag);
        m_flag.m_vPosition = {196, 44, 0};
        m_flag.m_vScale = {2, 2};
        m_panel.m_vPosition = {24, 16, 0};
        m_panel.SetColor({1, 1, 1, 0.35});
        FadeScreen::m_pInstance->SetFadeIn(true, 1);
        m_touchMarker.SetColor({1, 0.85, 0, 1});
        m_touchMarker.m_bIgnoreOffset = true;
        io::Keyboard::RegisterKeyDownHandler(OnKey, this);
        LoadText();
        StartSounds();
        // ---- The menu: a screen from the title's layouts ----
        m_pMenu = gui::View::LoadFromXml("xml/game/menu.xml");
        if (m_pMenu == nullptr) {
            std::fprintf(stderr, "globetrotter-host: the menu layout could not be loaded\n");
            return false;
        }
        m_pMenu->m_pController = this;
        // ---- The windmill: an animated sprite from the title's sprite pack ----
        m_pMill = gfx::SpriteManager::m_pInstance->Create("sprites/windmill.anim");
        if (m_pMill != nullptr) {
            m_pMill->m_fX = 270;
            m_pMill->m_fY = 200;
        }
        return m_globe.Load();
    }

    // ---- Text: the title and a greeting from the text table, in the sample title's fonts ----
    void LoadText() {
        grelm::TextTable::Load("Font/text.csv", l_sLanguage.c_str());
        m_pTitleFont = gfx::FontManager::CreateFont("Font/KivCurry");
        m_pBodyFont = gfx::FontManager::CreateFont("Font/Sans");
        // The title shrinks until it fits beside the compass.
        m_pTitle = MakeText(m_pTitleFont, 24, Box{142, 16, 294, 44}, false, "TXT_TITLE");
        m_pWelcome = MakeText(m_pBodyFont, 16, Box{0, 120, 320, 144}, true, "TXT_WELCOME");
    }

    static gfx::TextBox* MakeText(gfx::Font* const font, int const size, Box const& area,
                                  bool const shadow, char const* const key) {
        gfx::TextBox* const box = new gfx::TextBox;
        box->SetFont(font);
        box->SetFontSize(size);
        box->SetBox(area);
        box->m_bDropShadow = shadow;
        box->m_bAutoShrink = true;
        box->SetText(key);
        box->BuildGeometry();
        return box;
    }

    // The boxes go before their fonts, the fonts before the table they were loaded for.
    void ReleaseText() {
        delete m_pTitle;
        delete m_pWelcome;
        m_pTitle = nullptr;
        m_pWelcome = nullptr;
        gfx::FontManager::ReleaseFont(m_pTitleFont);
        gfx::FontManager::ReleaseFont(m_pBodyFont);
        grelm::TextTable::Unload();
    }
    // ---- End of text ----

    // ---- Sound: the music loops quietly under a spoken welcome and a chime; a touch chimes and
    // the A button drops a coin ----
    void StartSounds() {
        m_music.QueueOrPlay("audio/ogg/theme.ogg", "theme", true, true);
        m_music.SetVolume(0.5);
        m_voice.QueueOrPlay("audio/voice/welcome.ogg", "welcome", false, true);
        m_effect.QueueOrPlay("audio/sfx/chime.wav", "chime", false, true);
    }

    // The spoken prompt follows the welcome.
    void PromptToStart() { m_voice.QueueOrPlay("audio/voice/start.ogg", "start", false, true); }

    // An effect cuts the one before it short.
    void PlayEffect(char const* file, char const* name) {
        m_effect.StopIfPlaying();
        m_effect.QueueOrPlay(file, name, false, true);
    }

    void StopSounds() {
        for (audio::Sound* const sound : {&m_music, &m_voice, &m_effect}) {
            sound->StopIfPlaying();
        }
    }
    // ---- End of sound ----

    void Release() {
        delete m_pMenu;
        m_pMenu = nullptr;
        m_passport.Close();
        m_meadow.Release();
        StopSounds();
        m_globe.Release();
        io::Keyboard::UnregisterKeyDownHandler(OnKey, this);
        delete m_pMill;
        m_pMill = nullptr;
        ReleaseText();
        m_sea.SetTexture(nullptr);
        m_compass.SetTexture(nullptr);
        m_flag.SetTexture(nullptr);
        for (gfx::Texture* const texture : {m_pSea, m_pCompass, m_pFlag}) {
            gfx::TextureManager::ReleaseTexture(texture);
        }
    }

    void Update(math::Fixed const dt) override {
        // The buttons are latched, then the touch queue drained, before anything reads them.
        io::Input::Latch();
        io::TouchManager::m_pInstance->Update(dt);
        ReportInput();
        audio::SoundManager::UpdateNoFadeOrPan(dt);
        gfx::Texture::UploadPreloaded();
        FadeScreen::m_pInstance->Update(dt);
        if (m_pMill != nullptr) {
            m_pMill->Update(dt);
        }
        if (m_bMeadowShown) {
            // The meadow takes the screen and its touches from the menu and the passport.
            m_meadow.Update(dt);
            return;
        }
        m_globe.Update(dt);
        if (m_pMenu != nullptr) {
            m_pMenu->Process(dt);
        }
        m_passport.Update(dt);
    }

    // The menu's "call" actions, one line each on standard output.
    bool Call(char const* const function, gui::Param const* const params,
              int const count) override {
        std::string line = std::string(function) + "(";
        for (int i = 0; i < count; ++i) {
            char number[32];
            std::snprintf(number, sizeof(number), "%g",
                          static_cast<double>(params[i].m_fValue.ToFloat()));
            line +=
                (i != 0 ? ", " : "") +
                std::string(params[i].m_iType == gui::Param::kString ? params[i].m_sText : number);
        }
        std::printf("globetrotter-host: menu calls %s)\n", line.c_str());
        if (std::strcmp(function, "Choose") == 0) {
            OpenPassport();
        }
        return true;
    }

    // ---- The passport: a choice on the menu opens it in the menu's place ----
    void OpenPassport() {
        gui::View::Destroy(m_pMenu);
        m_pMenu = nullptr;
        m_passport.Open();
    }
    // ---- End of the passport ----

    // ---- The meadow: the Hint button shows the title's 2D scene in place of the rest, and
    // shows the rest again; a touch on it picks the thing under it ----
    void ToggleMeadow() {
        if (!m_bMeadowShown && !m_meadow.IsLoaded() && !m_meadow.Load()) {
            return;
        }
        m_bMeadowShown = !m_bMeadowShown;
        std::printf("globetrotter-host: scene %s\n", m_bMeadowShown ? "shown" : "hidden");
    }

    void PickInMeadow(int const x, int const y) {
        std::string const name = m_meadow.Pick(x, y);
        if (!name.empty()) {
            std::printf("globetrotter-host: scene picks %s\n", name.c_str());
        }
    }
    // ---- End of the meadow ----

    void Render3D(math::Fixed) override {
        if (!m_bMeadowShown) {
            m_globe.Render();
        }
    }

    void Render2D(math::Fixed) override {
        gfx::State::Push();
        gfx::State::Begin2D(math::Vec2D::ZERO, math::Matrix4::IDENTITY, true);
        if (m_bMeadowShown) {
            // The menu's on-top badge, which End2D draws, is hidden with the menu.
            auto* const topViews = gfx::State::s_pRenderTopViews;
            gfx::State::s_pRenderTopViews = nullptr;
            math::Vec2D const camera = gfx::BaseQuad::s_vOffset;
            m_meadow.Render();
            RenderTouch();
            gfx::State::End2D(true);
            gfx::State::Pop();
            gfx::BaseQuad::s_vOffset = camera;
            gfx::State::s_pRenderTopViews = topViews;
            return;
        }
        m_sea.Render();
        m_panel.Render();
        m_compass.Render();
        m_flag.Render();
        if (m_pMill != nullptr) {
            m_pMill->Draw();
        }
        if (m_pTitle != nullptr) {
            m_pTitle->Draw();
            m_pWelcome->Draw();
        }
        FadeScreen::m_pInstance->Render();
        // The menu stays readable above the sample's fade to black; its on-top badge is drawn
        // by End2D.
        if (m_pMenu != nullptr) {
            m_pMenu->Render(true);
        }
        m_passport.Render();
        RenderTouch();
        gfx::State::End2D(true);
        gfx::State::Pop();
    }

private:
    // Where the screen is touched, above everything.
    void RenderTouch() {
        if (io::Input::s_bPointerDown) {
            m_touchMarker.m_vPosition = {io::Input::s_iPointerX - kMarkerSize / 2,
                                         io::Input::s_iPointerY - kMarkerSize / 2, 0};
            m_touchMarker.Render();
        }
    }

    static constexpr int kMarkerSize = 8;
    static constexpr unsigned kButtonA = 0x20;
    static constexpr unsigned kButtonHint = 0x200;

    // The input the frame saw, one line each on standard output.
    void ReportInput() {
        bool const touching = io::Input::s_bPointerDown;
        if (touching != m_bWasTouching) {
            std::printf("globetrotter-host: touch %s at %d,%d\n", touching ? "down" : "up",
                        io::Input::s_iPointerX, io::Input::s_iPointerY);
            m_bWasTouching = touching;
            if (touching) {
                PlayEffect("audio/sfx/chime.wav", "chime");
                if (m_bMeadowShown) {
                    PickInMeadow(io::Input::s_iPointerX, io::Input::s_iPointerY);
                }
            }
        }
        if ((io::Input::s_uiQueryPressed & kButtonA) != 0) {
            PlayEffect("audio/sfx/coin.wav", "coin");
        }
        static char const* const kButtonNames[] = {"left", "right", "up",    "down", "Home", "A",
                                                   "B",    "0x80",  "0x100", "Hint", "0x400"};
        for (unsigned bit = 0; bit < sizeof(kButtonNames) / sizeof(kButtonNames[0]); ++bit) {
            if ((io::Input::s_uiQueryPressed & (1u << bit)) != 0) {
                std::printf("globetrotter-host: pressed %s\n", kButtonNames[bit]);
            }
        }
        if ((io::Input::s_uiQueryPressed & kButtonHint) != 0) {
            ToggleMeadow();
        }
    }

    static void OnKey(io::Keyboard::KeyType const type, int const key, void*) {
        static char const* const kTypes[] = {"character", "backspace", "enter"};
        std::printf("globetrotter-host: key %s %d\n", kTypes[type], key);
    }

    static gfx::Texture* Picture(char const* path) {
        gfx::Texture* const texture = gfx::TextureManager::CreateTexture(path, true, false, false);
        if (texture == nullptr || !texture->IsInVRAM()) {
            std::fprintf(stderr, "globetrotter-host: %s did not reach video memory\n", path);
        }
        return texture;
    }

    gfx::Texture* m_pSea = nullptr;
    gfx::Texture* m_pCompass = nullptr;
    gfx::Texture* m_pFlag = nullptr;
    gfx::TexturedQuad m_sea{nullptr};
    gfx::TexturedQuad m_compass{nullptr};
    gfx::TexturedQuad m_flag{nullptr};
    gfx::ColorQuad m_panel{272, 104};
    gfx::Font* m_pTitleFont = nullptr;
    gfx::Font* m_pBodyFont = nullptr;
    gfx::TextBox* m_pTitle = nullptr;
    gfx::TextBox* m_pWelcome = nullptr;
    gfx::Sprite* m_pMill = nullptr;
    gui::View* m_pMenu = nullptr;
    gfx::ColorQuad m_touchMarker{kMarkerSize, kMarkerSize};
    bool m_bWasTouching = false;
    host::GlobeScene m_globe;
    host::PassportScreen m_passport;
    host::MeadowScene m_meadow;
    bool m_bMeadowShown = false;
    audio::Sound m_music{audio::SoundManager::kVolumePreset2};
    audio::Sound m_voice{audio::SoundManager::kVolumePreset0};
    audio::Sound m_effect{audio::SoundManager::kVolumePreset1};
};

// The directory part of path, made when missing.
bool MakeParentDirectory(std::string const& path) {
    std::string::size_type const slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 || host::MakeDirectories(path.substr(0, slash));
}

// The frame on screen, saved as the screen shows it (no alpha).
bool WriteFrame(std::string const& path) {
    capture::Image frame;
    if (!capture::ReadFrame(frame)) {
        return false;
    }
    capture::MakeOpaque(frame);
    return MakeParentDirectory(path) && capture::WritePng(path.c_str(), frame);
}

// The frame at half a second of a one-second fade (half brightness), and a quarter second later,
// when the fade has gone on and the windmill's sails have turned two frames; the spoken prompt
// is queued between them. The sound goes on at the fixed frame time until kRunSeconds, and the
// WAV file holds the whole run.
bool DrawAndWrite(std::string const& output, std::string const& later, std::string const& sound) {
    bool const capturing =
        MakeParentDirectory(sound) && Halvorin::Vask::HostStartAudioCapture(sound.c_str());
    SampleGame game;
    game.Init(0, 0);
    bool written = false;
    bool const loaded = game.Load();
    if (loaded) {
        host::UpdateFrame(game, 0.5);
        game.Render(0.5);
        written = WriteFrame(output);
        game.PromptToStart();
        host::UpdateFrame(game, 0.25);
        game.Render(0.25);
        written = written && WriteFrame(later);
        math::Fixed const frame = math::Fixed::FromRaw(65536 / script::kFramesPerSecond);
        for (math::Fixed t = 0.75; t < kRunSeconds; t += frame) {
            host::UpdateFrame(game, frame);
        }
    }
    game.Release();
    game.Cleanup();
    bool const captured = capturing && Halvorin::Vask::HostStopAudioCapture();
    if (!loaded) {
        std::remove(sound.c_str());
    }
    return written && captured;
}

// A title run by the frame loop, from a script, in a window, or both: the sample title or a
// demo. Game has Load (false when the title cannot be played) and Release; over, when given,
// says that the game has ended the run.
template <typename Game>
bool PlayTitle(Game& game, host::PlayOptions const& options,
               std::function<bool()> const& over = {}) {
    std::string const sound = options.shotDirectory + "/" + kRunSound;
    bool const capturing = Halvorin::Vask::HostStartAudioCapture(sound.c_str());
    game.Init(0, 0);
    bool const loaded = game.Load();
    bool const played = loaded && host::Play(game, options, over);
    game.Release();
    game.Cleanup();
    bool const captured = capturing && Halvorin::Vask::HostStopAudioCapture();
    if (!loaded) {
        // Nothing was played: no sound file is left behind.
        std::remove(sound.c_str());
    } else if (captured) {
        host::ReportSound(sound);
    }
    return played && captured;
}

struct Arguments : host::PlayArguments {
    host::Run run = host::Run::kEngineDemo;
    // --land-demo's zone, --events-demo's activator.
    std::string zone;
    std::string activator;
    // --learning-demo's track of the curriculum.
    int track = 0;
    // The events and learning demos' device profiles: their saves and learning log.
    std::string profiles = "out/profiles";
};

// The demos' arguments from the command line the table has read.
void TakeArguments(host::CommandLine const& line, Arguments& arguments) {
    using host::Option;
    arguments.run = line.run;
    arguments.zone = line.TextOf(Option::kLandDemo, "");
    arguments.activator = line.TextOf(Option::kEventsDemo, "");
    arguments.track = static_cast<int>(line.NumberOf(Option::kTrack, 0));
    l_sLanguage = line.TextOf(Option::kLanguage, l_sLanguage);
    arguments.profiles = line.TextOf(Option::kProfiles, arguments.profiles);
    host::TakePlayArguments(line, arguments);
}

}  // namespace

int main(int argc, char** argv) {
    if (host::TakeOption(argc, argv, "--help") || host::TakeOption(argc, argv, "-h")) {
        host::PrintHelp();
        return 0;
    }
    // The game module is the program's run; the engine's own demo stays behind --engine-demo,
    // the land view's behind --land-demo, the events' behind --events-demo, the curriculum's
    // behind --learning-demo.
    host::CommandLine line;
    if (!host::ReadCommandLine(argc, argv, line)) {
        return 2;
    }
    if (line.run == host::Run::kModule) {
        return host::RunModule(line);
    }
    Arguments arguments;
    TakeArguments(line, arguments);
    bool const playing = arguments.window || !arguments.script.empty();
    host::PlayOptions options;
    options.shotDirectory = arguments.outDirectory;
    if (!arguments.script.empty() && !host::ReadScript(arguments.script, options.events)) {
        return 2;
    }
    host::DeviceSettings settings;
    bool const profiles =
        arguments.run == host::Run::kEventsDemo || arguments.run == host::Run::kLearningDemo;
    if (profiles) {
        std::string error;
        if (!host::LoadDeviceSettings(arguments.profiles, settings, error)) {
            std::fprintf(stderr, "globetrotter-host: %s\n", error.c_str());
            return 2;
        }
    }
    host::PrepareHost();
    // The events and the curriculum keep saves and a learning log: the device's player and
    // profiles as a run of the module has them.
    if (profiles && !host::ApplyDeviceSettings(arguments.profiles, settings)) {
        return 1;
    }
    if (!host::CheckTitleArchive()) {
        return 1;
    }
    host::Window window;
    // A person at the window hears the title at the wall clock's pace; a script keeps the
    // virtual clock, so its sound is the same on every run, with or without a window.
    host::Speaker speaker;
    if (arguments.window) {
        if (!host::OpenWindowAndSpeaker(arguments.scale, arguments.script.empty(), window,
                                        speaker)) {
            return 1;
        }
        options.window = &window;
    }
    if (playing && !host::MakeDirectories(arguments.outDirectory)) {
        return 1;
    }
    bool const started = host::StartEngine();
    bool done = false;
    std::string later;
    std::string sound;
    if (arguments.run == host::Run::kLandDemo) {
        host::LandDemoGame game(arguments.zone);
        done = started && PlayTitle(game, options);
    } else if (arguments.run == host::Run::kEventsDemo) {
        host::EventsDemoGame game(arguments.activator);
        done = started && PlayTitle(game, options);
    } else if (arguments.run == host::Run::kLearningDemo) {
        host::LearningDemoGame game(arguments.track);
        done = started && PlayTitle(game, options, [&game] { return game.IsOver(); });
    } else if (playing) {
        SampleGame game;
        done = started && PlayTitle(game, options);
    } else {
        std::string const& first = arguments.output;
        std::string::size_type const dot = first.rfind('.');
        std::string const stem = dot == std::string::npos ? first : first.substr(0, dot);
        later = stem + "-later.png";
        sound = stem + ".wav";
        done = started && DrawAndWrite(first, later, sound);
    }
    host::StopEngine();
    if (host::GetStopSignal() != 0) {
        return 128 + host::GetStopSignal();
    }
    if (!done) {
        return 1;
    }
    if (!playing) {
        std::printf(
            "globetrotter-host: wrote two frames of the sample title, %s and %s, and its "
            "sound, %s\n",
            arguments.output.c_str(), later.c_str(), sound.c_str());
    }
    return 0;
}
