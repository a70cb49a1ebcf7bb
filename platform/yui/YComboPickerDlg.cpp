/*
 * Copies rows into a model, puts their column texts to the installed responder as a question, and
 * stores the answered index back in the model as its choice.
 */
#include "yui/YComboPickerDlg.h"

void Y_Pac_Model_ComboPicker::SetComboBoxItemList(const Y_ListItemList& items)
{
    m_items.RemoveAll();
    for (const auto& item : items) m_items.AddTail(std::make_unique<Y_ListItem>(*item));
    // An index kept from the old list could name a different row of the new one, or lie past its
    // end.
    m_selected = -1;
}

bool Y_Pac_Model_ComboPicker::SelectComboBoxItem(int index)
{
    if (index < 0 || index >= m_items.GetSize()) return false;
    m_selected = index;
    return true;
}

Y_ID Y_Pac_Model_ComboPicker::GetSelectedComboBoxItem() const
{
    // Without a choice m_selected is -1, so this relies on GetAt giving null for an index outside
    // the list.
    const Y_ListItem* item = m_items.GetAt(m_selected);
    return item ? item->GetData() : Y_ID();
}

bool Y_Pac_ComboPicker::Choose(const Y_LStringW& caption)
{
    if (!m_model || m_model->GetComboBoxItemCount() == 0) return false;
    Y_ChoiceQuestion question;
    question.caption = caption;
    for (const auto& item : m_model->GetComboBoxItemList()) {
        std::vector<Y_LStringW> columns;
        for (int c = 0; c < item->GetColumnCount(); ++c) columns.push_back(item->GetText(c));
        question.rows.push_back(std::move(columns));
    }
    // An answer outside the rows counts as closing the dialog.
    return m_model->SelectComboBoxItem(YGetResponder()->AskChoice(question));
}

bool Y_PacRunAsDlg::Start() { return m_picker.Choose(YGetResource()->GetText(m_captionKey)); }
