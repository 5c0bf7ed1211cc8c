// The host program: brings up the GL surface stand-in and what of the engine exists, draws
// one frame of the sample title through the engine and writes it as a PNG. It becomes the game
// module's loader once the module exists.
#include "HostSettings.h"
#include "capture/Image.h"
#include "core/TextTable.h"
#include "gamebase/TobbGame.h"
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
#include "io/IO_Archiver.h"
#include "io/IO_Input.h"
#include "io/IO_TouchManager.h"
#include "memory/MEM_Heap.h"
#include "platform/TobbPlatform.h"
#include "vask/OpenGLConfig.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The device's master heap: 7 MiB.
constexpr int kMasterHeapSize = 7 * 1024 * 1024;
constexpr char const kDefaultOutput[] = "out/frame.png";

// The sample title's first picture: the sea across the bottom, the compass and the flag on a
// translucent panel, under the game's black fade at half.
class SampleGame : public tobb::TobbGame {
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
        LoadText();
        // ---- The windmill: an animated sprite from the title's sprite pack ----
        m_pMill = gfx::SpriteManager::m_pInstance->Create("sprites/windmill.anim");
        if (m_pMill != nullptr) {
            m_pMill->m_fX = 270;
            m_pMill->m_fY = 200;
        }
        return true;
    }

    // ---- Text: the title and a greeting from the text table, in the sample title's fonts ----
    void LoadText() {
        grelm::TextTable::Load("Font/text.csv", "ENGLISH");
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

    void Release() {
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
        gfx::Texture::UploadPreloaded();
        FadeScreen::m_pInstance->Update(dt);
        if (m_pMill != nullptr) {
            m_pMill->Update(dt);
        }
    }

    void Render3D(math::Fixed) override {}

    void Render2D(math::Fixed) override {
        gfx::State::Push();
        gfx::State::Begin2D(math::Vec2D::ZERO, math::Matrix4::IDENTITY, true);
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
        gfx::State::End2D(true);
        gfx::State::Pop();
    }

private:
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
};

// The engine start-up as far as it exists: heap, platform object with its GL surface, state
// cache, the button listener and the touch manager, the fades and the render list, the title's
// archive. False, with the reason on standard
// error, when the GL surface or the archive cannot be had.
bool StartEngine() {
    if (mem::CreateMasterHeap(kMasterHeapSize)) {
        mem::PushHeap(mem::g_pMasterHeap);
    }
    grelm::TobbPlatform::Init(kMasterHeapSize, 60);
    auto* const platform = static_cast<grelm::TobbPlatform*>(grelm::Platform::m_pPlatform);
    if (platform->m_pGLConfig->GetFailure() != nullptr) {
        std::fprintf(stderr, "globetrotter-host: no GL surface: %s\n",
                     platform->m_pGLConfig->GetFailure());
        return false;
    }
    platform->m_sMissingImagePath = "stock/missingimage.png";
    platform->m_sMissingAudioPath = "audio/missingaudio.wav";
    gfx::State::Init();
    io::Input::Init();
    io::TouchManager::m_pInstance = new io::TouchManager;
    FadeScreen::m_pInstance = new FadeScreen;
    gfx::FadeManager::m_pInstance = new gfx::FadeManager;
    gfx::RenderManager::m_pInstance = new gfx::RenderManager;
    gfx::RenderManager::m_pInstance->Init(gfx::RenderManager::kDefaultVertexBufferSize);
    gfx::SpriteManager::m_pInstance = new gfx::SpriteManager;
    if (!io::Archiver::LoadArc("data.arc")) {
        std::fprintf(stderr, "globetrotter-host: the title's data.arc could not be loaded\n");
        return false;
    }
    return true;
}

// In the teardown's order, then what outlives it; the heap goes last.
void StopEngine() {
    delete FadeScreen::m_pInstance;
    FadeScreen::m_pInstance = nullptr;
    delete gfx::FadeManager::m_pInstance;
    gfx::FadeManager::m_pInstance = nullptr;
    io::Input::Close();
    delete gfx::SpriteManager::m_pInstance;
    gfx::SpriteManager::m_pInstance = nullptr;
    gfx::Sprite::ReleaseEntityTypes();
    delete gfx::RenderManager::m_pInstance;
    gfx::RenderManager::m_pInstance = nullptr;
    delete io::TouchManager::m_pInstance;
    io::TouchManager::m_pInstance = nullptr;
    io::Archiver::CloseArchive();
    io::Archiver::DestroyArchive();
    gfx::MaterialManager::Cleanup();
    grelm::TobbPlatform::Cleanup();
    delete static_cast<grelm::TobbPlatform*>(grelm::Platform::m_pPlatform);
    grelm::Platform::m_pPlatform = nullptr;
    if (mem::g_pMasterHeap != nullptr) {
        mem::PopHeap();
        mem::DestroyMasterHeap();
    }
}

// The directory part of path, made when missing (one level, as out/ is).
bool MakeParentDirectory(std::string const& path) {
    std::string::size_type const slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) {
        return true;
    }
    std::string const directory = path.substr(0, slash);
    if (mkdir(directory.c_str(), 0755) == 0 || errno == EEXIST) {
        return true;
    }
    std::fprintf(stderr, "globetrotter-host: cannot make %s: %s\n", directory.c_str(),
                 std::strerror(errno));
    return false;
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
// when the fade has gone on and the windmill's sails have turned two frames.
bool DrawAndWrite(std::string const& output, std::string const& later) {
    SampleGame game;
    game.Init(0, 0);
    bool written = false;
    if (game.Load()) {
        game.Update(0.5);
        game.Render(0.5);
        written = WriteFrame(output);
        game.Update(0.25);
        game.Render(0.25);
        written = written && WriteFrame(later);
    }
    game.Release();
    game.Cleanup();
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: globetrotter-host [output.png]\n");
        return 2;
    }
    char const* const output = argc == 2 ? argv[1] : kDefaultOutput;
    // One rasteriser thread draws the same picture every run.
    setenv("LP_NUM_THREADS", "1", 0);
    // The title directory is the built sample title unless GT_TITLE_PATH names another.
    if (std::getenv("GT_TITLE_PATH") == nullptr) {
        HostSetTitlePath(GT_SAMPLE_DATA_DIR);
    }
    bool const started = StartEngine();
    std::string const first = output;
    std::string::size_type const dot = first.rfind('.');
    std::string const later =
        (dot == std::string::npos ? first : first.substr(0, dot)) + "-later.png";
    bool const written = started && DrawAndWrite(first, later);
    StopEngine();
    if (!written) {
        return 1;
    }
    std::printf("globetrotter-host: wrote two frames of the sample title, %s and %s\n", output,
                later.c_str());
    return 0;
}
