#pragma once
#include "YAF32U.h"
#include "yui/YResponder.h"

class Y_Pac_Basis;

// The model of a combo picker: the rows offered (column texts, an id as each row's data) and the
// row chosen.
class Y_Pac_Model_ComboPicker : public Y_Model_Basis {
    Y_DECLARE_CLASSNAME(Y_Pac_Model_ComboPicker)
public:
    Y_Pac_Model_ComboPicker() = default;

    // Takes copies of the rows, in their order; the choice is forgotten.
    void SetComboBoxItemList(const Y_ListItemList& items);
    const Y_ListItemList& GetComboBoxItemList() const { return m_items; }
    int GetComboBoxItemCount() const { return m_items.GetSize(); }

    // Chooses a row by index; false (choice unchanged) for an index outside the rows.
    bool SelectComboBoxItem(int index);
    bool HasSelection() const { return m_selected >= 0; }
    // The data of the chosen row; the empty id without a choice.
    Y_ID GetSelectedComboBoxItem() const;

private:
    Y_ListItemList m_items;
    int m_selected = -1;
};

// A picker on a model: shows the rows and lets the person choose one. Headless, the installed
// responder answers.
class Y_Pac_ComboPicker {
public:
    explicit Y_Pac_ComboPicker(Y_Pac_Model_ComboPicker* model) : m_model(model) {}
    Y_Pac_Model_ComboPicker* GetModel() const { return m_model; }

    // Asks for a row under the caption; true when one was chosen (it is then the model's choice).
    // False without model or rows, or when the dialog was closed.
    bool Choose(const Y_LStringW& caption);

private:
    Y_Pac_Model_ComboPicker* m_model;   // not owned
};

// Runs a picker as a modal dialog whose caption is a resource key.
class Y_PacRunAsDlg {
public:
    Y_PacRunAsDlg(Y_Pac_ComboPicker& picker, const Y_LStringW& captionKey, Y_Pac_Basis* parent = nullptr)
        : m_picker(picker), m_captionKey(captionKey), m_parent(parent) {}

    // True when the person chose a row.
    bool Start();

private:
    Y_Pac_ComboPicker& m_picker;
    Y_LStringW m_captionKey;
    Y_Pac_Basis* m_parent;   // headless: only passed along
};
