/*
 * Puts a modal question to the installed responder and makes sure that the answer belongs to the
 * buttons shown. One table of choices per button set drives validation, the reading of typed
 * answers and the prompt text, so these agree with each other. The default and affirmative answers
 * are chosen in switches of their own and have to be kept in step with that table.
 */
#include "yui/YMessageBox.h"

#include "yui/YResponder.h"

namespace {

// The word's first letter serves as the short answer, so the words within one set must start with
// different letters.
struct Choice {
    int answer;
    const char* word;
};

// Buttons of each set, in the order a prompt lists them.
std::vector<Choice> ChoicesOf(int buttons)
{
    switch (buttons) {
    case Y_MessageBox::ButtonsOk: return {{Y_MessageBox::AnswerOk, "ok"}};
    case Y_MessageBox::ButtonsYesNo: return {{Y_MessageBox::AnswerYes, "yes"}, {Y_MessageBox::AnswerNo, "no"}};
    case Y_MessageBox::ButtonsYesNoCancel:
        return {{Y_MessageBox::AnswerYes, "yes"}, {Y_MessageBox::AnswerNo, "no"}, {Y_MessageBox::AnswerCancel, "cancel"}};
    case Y_MessageBox::ButtonsRetryCancel:
        return {{Y_MessageBox::AnswerRetry, "retry"}, {Y_MessageBox::AnswerCancel, "cancel"}};
    case Y_MessageBox::ButtonsOkCancel:
    // An unknown set is treated as OK/cancel, matching the cancel that DefaultAnswer gives for it.
    default: return {{Y_MessageBox::AnswerOk, "ok"}, {Y_MessageBox::AnswerCancel, "cancel"}};
    }
}

}  // namespace

Y_MessageBox::Y_MessageBox(const Y_LStringW& message, const Y_LStringW& caption, int icon, int buttons, Y_Pac_Basis*)
    : m_message(message), m_caption(caption), m_icon(icon), m_buttons(buttons)
{
}

int Y_MessageBox::RunModal()
{
    const int answer = YGetResponder()->AskMessageBox({m_message, m_caption, m_icon, m_buttons});
    // A responder that answers with a button the set does not have gets the closed-dialog answer.
    return IsValidAnswer(m_buttons, answer) ? answer : DefaultAnswer(m_buttons);
}

// Each result must be a button of its set, since RunModal returns it without a further check.
int Y_MessageBox::DefaultAnswer(int buttons)
{
    switch (buttons) {
    case ButtonsOk: return AnswerOk;
    case ButtonsYesNo: return AnswerNo;
    default: return AnswerCancel;
    }
}

int Y_MessageBox::AffirmativeAnswer(int buttons)
{
    switch (buttons) {
    case ButtonsYesNo:
    case ButtonsYesNoCancel: return AnswerYes;
    case ButtonsRetryCancel: return AnswerCancel;
    default: return AnswerOk;
    }
}

bool Y_MessageBox::IsValidAnswer(int buttons, int answer)
{
    for (const auto& c : ChoicesOf(buttons))
        if (c.answer == answer) return true;
    return false;
}

bool Y_MessageBox::ParseAnswer(int buttons, const Y_LStringW& text, int& answer)
{
    // Works on a copy, trimmed and lowered: " YES " and "y" both give yes in a yes/no set, while
    // "ye" matches nothing. The answer is left untouched when false is returned.
    Y_LStringW t = text;
    t.Trim();
    t.MakeLower();
    if (t.IsEmpty()) return false;
    for (const auto& c : ChoicesOf(buttons)) {
        const Y_LStringW word(c.word);
        if (t == word || t == word.Left(1)) { answer = c.answer; return true; }
    }
    return false;
}

Y_LStringW Y_MessageBox::ChoicesText(int buttons)
{
    Y_LStringW out;
    for (const auto& c : ChoicesOf(buttons)) {
        const Y_LStringW word(c.word);
        if (!out.IsEmpty()) out += "/";
        out += "[" + word.Left(1) + "]" + word.Mid(1);
    }
    return out;
}

Y_LStringW Y_MessageBox::AnswerName(int answer)
{
    switch (answer) {
    case AnswerOk: return "ok";
    case AnswerYes: return "yes";
    case AnswerNo: return "no";
    case AnswerRetry: return "retry";
    case AnswerCancel: return "cancel";
    // An unknown value is shown as its number.
    default: return Y_LStringW::FromInt(answer);
    }
}
