// Shared by the GUI tests: the view types registered, a touch manager fed through the input
// stand-in, layouts built from text, a controller that logs everything the views report, and
// frames with touches.
#pragma once

#include "gui/Event.h"
#include "gui/View.h"
#include "gui/ViewController.h"
#include "io/IO_Input.h"
#include "io/IO_TouchManager.h"
#include "services/EngineServices.h"
#include "support/DebugCaptureGuard.h"
#include "vask/InputInjection.h"
#include "xml/Document.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace guitest {

// One line per report: "call Choose Europe 1", "anim panel slide", "down button", "first
// button", "enter button", "leave button", "up button", "touched button".
class LogController : public gui::ViewController {
public:
    bool Call(char const* function, gui::Param const* params, int count) override {
        std::string line = std::string("call ") + (function != nullptr ? function : "?");
        for (int i = 0; i < count; ++i) {
            line += " " + Argument(params[i]);
        }
        m_log.push_back(line);
        if (m_onCall) {
            m_onCall(function);
        }
        return true;
    }
    void AnimFinished(gui::View* view, char const* anim) override {
        Note("anim", view, anim);
        if (m_onAnimFinished) {
            m_onAnimFinished(view);
        }
    }
    void ViewTouched(gui::View* view) override {
        Note("touched", view);
        if (m_onTouched) {
            m_onTouched(view);
        }
    }
    void ViewTouchDown(gui::View* view) override { Note("down", view); }
    void ViewTouchUp(gui::View* view) override { Note("up", view); }
    void ViewTouchLeave(gui::View* view) override { Note("leave", view); }
    void ViewFirstTouch(gui::View* view) override { Note("first", view); }
    void ViewTouchEnter(gui::View* view) override { Note("enter", view); }

    // The log since the last call, emptied.
    std::vector<std::string> Take() {
        std::vector<std::string> log;
        log.swap(m_log);
        return log;
    }

    static std::string Argument(gui::Param const& param) {
        if (param.m_iType == gui::Param::kString) {
            return param.m_sText;
        }
        char text[32];
        std::snprintf(text, sizeof(text), "%g", static_cast<double>(param.m_fValue.ToFloat()));
        return text;
    }

    // Hooks that let a test act from inside a report, as an owner would.
    std::function<void(char const*)> m_onCall;
    std::function<void(gui::View*)> m_onAnimFinished;
    std::function<void(gui::View*)> m_onTouched;

private:
    void Note(char const* what, gui::View const* view, char const* detail = nullptr) {
        std::string line =
            std::string(what) + " " + (view->GetName() != nullptr ? view->GetName() : "(unnamed)");
        if (detail != nullptr) {
            line += std::string(" ") + detail;
        }
        m_log.push_back(line);
    }

    std::vector<std::string> m_log;
};

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        grelm::StartService(grelm::kViewTypes);
        io::Input::s_bPointerDown = false;
        io::Input::s_bPointerJustDown = false;
        grelm::StartService(grelm::kTouchManager);
    }

    void TearDown() override {
        for (gui::View* const view : m_views) {
            delete view;
        }
        grelm::StopService(grelm::kTouchManager);
        grelm::StopService(grelm::kViewTypes);
    }

    // The layout's root, as the layout reader builds it, under the logging controller; the
    // test deletes it at its end unless it was handed to Release.
    gui::View* Load(std::string const& text) {
        xml::Document const document(text.data(), static_cast<int>(text.size()));
        gui::View* const view = gui::View::CreateFromDocument(document);
        if (view != nullptr) {
            view->m_pController = &m_controller;
            m_views.push_back(view);
        }
        return view;
    }

    // Forgets a view the test deletes (or has deleted) itself.
    void Release(gui::View* const view) {
        for (auto it = m_views.begin(); it != m_views.end(); ++it) {
            if (*it == view) {
                m_views.erase(it);
                return;
            }
        }
    }

    // One frame: the touch queue drained as the shell does, then the tree processed.
    static void Frame(gui::View* const root, math::Fixed const dt = math::Fixed(1) / 60) {
        io::TouchManager::m_pInstance->Update(dt);
        root->Process(dt);
    }
    static void Frames(gui::View* const root, int const count,
                       math::Fixed const dt = math::Fixed(1) / 60) {
        for (int i = 0; i < count; ++i) {
            Frame(root, dt);
        }
    }
    // A touch sample at (x, y) before the next frame; a lift where the finger last was.
    void Touch(int const x, int const y) {
        m_iTouchX = x;
        m_iTouchY = y;
        Halvorin::Vask::HostPushTouch(true, x, y);
    }
    void Lift() { Halvorin::Vask::HostPushTouch(false, m_iTouchX, m_iTouchY); }

    static std::string Debug() { return support::Captured(); }

    // Quiet and empty for each test; declared first, it goes last.
    support::DebugCaptureGuard m_debug;
    LogController m_controller;

private:
    std::vector<gui::View*> m_views;
    int m_iTouchX = 0;
    int m_iTouchY = 0;
};

}  // namespace guitest
