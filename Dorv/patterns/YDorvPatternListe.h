#pragma once
#include "Dorv/patterns/YDorvPatternHelper.h"

// The saved patterns of one pattern class of the module, for the current user: what the lists of
// document, order and position patterns share. A list names itself (its lower-case class name is
// the key its patterns are kept under).
template <class Pattern>
class Y_DorvPatternListe : public ISqlSearchPatternListe {
public:
    explicit Y_DorvPatternListe(IDataBase* db) : ISqlSearchPatternListe(db) {}
    Y_DorvPatternListe(const Y_DorvPatternListe&) = default;
    Y_DorvPatternListe& operator=(const Y_DorvPatternListe&) = default;
    ~Y_DorvPatternListe() override = default;

    Y_LStringW GetModulname() const override { return DorvPattern::ModulName; }
    // An empty (reset) pattern on the list's database.
    std::unique_ptr<ISearchPattern> CreatePattern() const override { return std::make_unique<Pattern>(GetDataBase()); }
    // The saved pattern of the name, or null (also for one of another class); the list keeps it.
    Pattern* GetAt(const Y_LStringW& name) { return dynamic_cast<Pattern*>(ISearchPatternListe::GetAt(name)); }
    const Pattern* GetAt(const Y_LStringW& name) const
    {
        return dynamic_cast<const Pattern*>(ISearchPatternListe::GetAt(name));
    }

protected:
    Y_DorvPatternListe() = default;
};
