#pragma once
#include "Dorv/model/YDorvAufteilEinstellungenBasis.h"

// The rule set by which works orders are split (row 32913).
class DORV_EXPORT Y_DorvBaAufteilEinstellungen : public Y_DorvAufteilEinstellungenBasis {
    Y_DECLARE_CLASSNAME(Y_DorvBaAufteilEinstellungen)
public:
    Y_DorvBaAufteilEinstellungen() = default;
    explicit Y_DorvBaAufteilEinstellungen(IWorkSpace* workSpace) : Y_DorvAufteilEinstellungenBasis(workSpace) {}
    // A new record: empty, with its class-name key.
    Y_DorvBaAufteilEinstellungen(const Y_ID& id, IWorkSpace* workSpace);

    static Y_ID GetBasicYid() { return Y_ID(32913); }
    static Y_LStringW ClassNameKey() { return "Y_DorvBaAufteilungen"; }
    Y_LStringW GetOwnClassNameKey() const override { return ClassNameKey(); }

    const Y_BelegAufteilungsVorschrift& GetAufteilungsVorschrift() const { return GetVorschrift(); }
    bool SetAufteilungsVorschrift(const Y_BelegAufteilungsVorschrift& vorschrift) { return SetVorschrift(vorschrift); }
    // Key "BAAT", description, do-not-care off; full. Class-name key and rule set stay.
    void SetzeStartWerte();

    std::unique_ptr<IStorable> Clone(IWorkSpace* workSpace) const override;
    std::unique_ptr<IStorableSequenz> CloneList(IWorkSpace* workSpace) const override;

protected:
    int GetBlobVersion() const override { return 1; }
    int GetLowestBlobVersion() const override { return 1; }
    // Other modules fetch this record's item, so its version entry names the class.
    Y_LStringW GetExchangeVersionClass() const override { return StaticLowerClassName(); }
};

class DORV_EXPORT Y_DorvBaAufteilEinstellungenListe : public Y_DorvStammdatenListeOf<Y_DorvBaAufteilEinstellungen> {
    Y_DECLARE_CLASSNAME(Y_DorvBaAufteilEinstellungenListe)
public:
    explicit Y_DorvBaAufteilEinstellungenListe(IWorkSpace* workSpace = nullptr) : Y_DorvStammdatenListeOf(workSpace) {}
};
