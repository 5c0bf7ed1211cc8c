/*
 * Drives the guides' stage through one briefing. Enter builds the stage and starts the vehicle.
 * Process then waits while a voice plays, takes the next queued line, shows it, plays it and frees
 * it. Once the queue is empty it starts the vehicle's exit a single time. The event ends when the
 * vehicle's "disappear" animation reports back, when A or a touch skips it, or when the stage
 * cannot be built. The end is signalled only through the event manager's done flag.
 */
#include "events/Briefing.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "io/IO_TouchManager.h"
#include "progress/EventManagerBase.h"
#include "shell/GameData.h"

namespace {

// Without an event manager there is nothing to flag, and the event simply keeps running.
void SetEventDone() {
    if (EventManagerBase::s_pInstance != nullptr) {
        EventManagerBase::s_pInstance->m_bEventDone = true;
    }
}

// A held touch counts as well as a new one, since only the current touch count is checked.
bool Touching() {
    return io::TouchManager::m_pInstance != nullptr &&
           io::TouchManager::m_pInstance->m_uiTouchCount != 0;
}

}  // namespace

Briefing::Briefing() = default;

Briefing::~Briefing() {
    GuideStage::DeleteLines(m_lDialog);
}

void Briefing::AddDialogToList(char const* const vo, char const* const character,
                               char const* const mood) {
    m_lDialog.PushBack(GuideStage::NewLine(vo, character, mood));
}

void Briefing::ShowCharacterSpeaking(DialogLine* const line) {
    if (line != nullptr) {
        m_stage.ShowCharacterSpeaking(*line);
    }
}

void Briefing::Enter() {
    Event::Enter();
    DebugPrintf("Entering Briefing Event\n");
    if (!m_stage.Build(this)) {
        // Nothing to show: the briefing ends in the manager's next step.
        SetEventDone();
        return;
    }
    m_stage.StartVehicle();
}

void Briefing::Process(math::Fixed const dt) {
    // A stage that failed to build has no screen, so every frame is ignored until the manager ends
    // the event.
    if (m_stage.GetScreen() == nullptr) {
        return;
    }
    GameData* const data = GameData::s_pData;
    if ((io::Input::s_uiQueryPressed & io::kButtonA) != 0 || Touching()) {
        if (data != nullptr) {
            data->StopDialogue();
        }
        SetEventDone();
        return;
    }
    m_stage.Update(dt);
    // Without game data nothing is treated as playing, so a new line is taken every frame.
    if (data == nullptr || !data->IsVoicePlaying()) {
        if (DialogLine* const line = GuideStage::TakeFirstLine(m_lDialog)) {
            ShowCharacterSpeaking(line);
            // A line without a sound id is shown but not heard.
            if (data != nullptr && line->m_sVo[0] != '\0') {
                data->PlayDialogueByID(line->m_sVo, false);
            }
            GuideStage::DeleteLine(line);
        } else if (!m_bLeaving) {
            m_stage.StartVehicleExit();
            m_bLeaving = true;
        }
    }
    m_stage.TurnSunburst();
    m_stage.AdvanceFrames(dt);
}

void Briefing::Render() {
    m_stage.Render();
}

void Briefing::Exit() {
    m_stage.Release();
    if (GameData* const data = GameData::s_pData) {
        data->StopSFXIfPlaying();
        data->StopDialogue();
    }
    Event::Exit();
}

void Briefing::CheatWin() {
    SetEventDone();
}

// Any function the layout calls is accepted and ignored.
bool Briefing::Call(char const*, gui::Param const*, int) {
    return true;
}

void Briefing::AnimFinished(gui::View* const view, char const* const anim) {
    if (view != nullptr && str::cmp(anim, "disappear") == 0 &&
        str::cmp(view->GetName(), "Vehicle") == 0) {
        SetEventDone();
    }
}
