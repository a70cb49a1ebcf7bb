#pragma once
#include "YRL32U.h"

class Y_Pac_Basis;

// A modal question or message, answered by the installed responder. RunModal returns the answer as a
// number; callers compare it with the values below.
class Y_MessageBox {
public:
    // Icons.
    static constexpr int IconNone = 0;
    static constexpr int IconWarning = 1;
    static constexpr int IconQuestion = 2;
    static constexpr int IconError = 3;
    static constexpr int IconInformation = 4;

    // Button sets.
    static constexpr int ButtonsOk = 0;
    static constexpr int ButtonsOkCancel = 1;
    static constexpr int ButtonsYesNo = 2;
    static constexpr int ButtonsYesNoCancel = 3;
    static constexpr int ButtonsRetryCancel = 4;

    // Answers.
    static constexpr int AnswerOk = 1;
    static constexpr int AnswerYes = 2;
    static constexpr int AnswerNo = 3;
    static constexpr int AnswerRetry = 4;
    static constexpr int AnswerCancel = 5;

    Y_MessageBox(const Y_LStringW& message, const Y_LStringW& caption, int icon, int buttons,
                 Y_Pac_Basis* parent = nullptr);

    int RunModal();

    const Y_LStringW& GetMessage() const { return m_message; }
    const Y_LStringW& GetCaption() const { return m_caption; }
    int GetIcon() const { return m_icon; }
    int GetButtons() const { return m_buttons; }

    // What a closed dialog answers: OK for a plain message, otherwise cancel, or no where there is no
    // cancel button. Unknown button sets count as OK/cancel.
    static int DefaultAnswer(int buttons);
    // What "--yes" answers: OK or yes. A retry question is answered with cancel, so that an unattended
    // run never retries without end.
    static int AffirmativeAnswer(int buttons);
    // What "--no" answers: the default answer.
    static int NegativeAnswer(int buttons) { return DefaultAnswer(buttons); }
    // True when the answer is one of the set's buttons.
    static bool IsValidAnswer(int buttons, int answer);
    // Reads a typed answer ("y", "yes", "n", "o", "ok", "r", "retry", "c", "cancel"; any case). False
    // when the text names no button of the set.
    static bool ParseAnswer(int buttons, const Y_LStringW& text, int& answer);
    // The choices of a set for a prompt: "[y]es/[n]o".
    static Y_LStringW ChoicesText(int buttons);
    // Name of an answer value ("yes", "cancel", ...).
    static Y_LStringW AnswerName(int answer);

private:
    Y_LStringW m_message;
    Y_LStringW m_caption;
    int m_icon;
    int m_buttons;
};
