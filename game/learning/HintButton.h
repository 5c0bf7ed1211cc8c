// The Hint button: counts presses, and on the first press of each cycle of three logs a hint
// request and starts the platform's tutorial module for the current question.
#pragma once

namespace audio {
class Sound;
}

class HintButton {
public:
    HintButton() = default;

    // From a fresh button the results run 2, 0, 2, 0 ...
    int Pressed();
    // Counts the press and returns the count in the cycle: 1, 2, 0, 1, 2, 0 ... On a press that
    // returns 1 with a tutorial id, the sound (when given) is stopped, the hint logged with its
    // text and number, and the tutorial started with a, b and c (PlayKivTutorial).
    int Pressed(char const* tutorialId, int hintNumber, int a, int b, int c, char const* hintText,
                audio::Sound* sound);
    // Starts the maths-facts tutorial when the id holds "MF", otherwise the general tutorial
    // player with the id, myNum and, for an id holding "1.12", skipBy (else skip 1). Nothing
    // starts, with a debug line, for a null id, an id holding '&' or '=', or a module path or
    // parameter text of more than 255 characters.
    static void PlayKivTutorial(char const* tutorialId, int myNum, int skipBy, int result);
    static void PlayKivMathFactsTutorial(char const* tutorialId, int operand1, int operand2,
                                         int result);

    // Presses in the current cycle, 0 to 2.
    int m_iPressCount = 0;
};
