/*
 * Describes the fields of one known object and refuses every service. A fill is counted first,
 * then fails if a test scripted that, then fails for any other object name, and touches the
 * definition only after these checks, so a refused fill leaves it unchanged.
 */
#include "siblings/PositionTableStandIn.h"

bool Y_PositionTableStandIn::FillFieldContainerDef(const Y_LStringW& objectName, Y_FieldContainerDef& def,
                                                   const Y_FieldContainerDefInfo&, Y_Error& error)
{
    // Counted ahead of the checks, so that CountFills also includes fills that fail.
    ++m_fills;
    if (m_failFill) {
        error.AddTailErrKey(KeyScriptedFailure, {GetModuleKey(), objectName});
        return false;
    }
    if (!objectName.EqualsNoCase(ObjectBaAufteilung)) {
        error.AddTailErrKey(KeyUnknownObject, {GetModuleKey(), objectName});
        return false;
    }
    def.AddStringField("POS_NR", 20, "Positions-Nr.");
    def.AddStringField("POS_TYP", 30, "Positionstyp");
    def.AddStringField("POS_ARTIKELNR", 20, "Artikel-Nr.");
    def.AddStringField("POS_KURZBEZ", 50, "Bezeichnung");
    def.AddStringField("POS_WARENGRUPPE", 20, "Warengruppe");
    def.AddStringField("POS_SORTKZ", 1, "Sortierkennzeichen");
    def.AddInt32Field("POS_STUECK", "Stück");
    def.AddInt32Field("POS_BREITE", "Breite (mm)");
    def.AddInt32Field("POS_HOEHE", "Höhe (mm)");
    def.AddStringField("POS_SYSTEM", 40, "Profilsystem");
    def.AddStringField("POS_MATERIAL", 20, "Material");
    def.AddDateField("POS_LIEFERDATUM", "Liefertermin");

    // The nested definition is completed before its ownership moves into def; beleg is null
    // afterwards and cannot be added to any more.
    auto beleg = std::make_unique<Y_FieldContainerDef>("BELEG");
    beleg->AddStringField("BELEG_NR", 20, "Betriebsauftrags-Nr.");
    beleg->AddStringField("BELEG_VORGANGNR", 20, "Vorgangs-Nr.");
    beleg->AddStringField("BELEG_TOUR", 30, "Tour");
    def.AddFieldContainerDef("BELEG", std::move(beleg));
    return true;
}

bool Y_PositionTableStandIn::Answer(const Y_LStringW& service, const Y_ExchangeItemClass&,
                                    std::unique_ptr<Y_ExchangeItemClass>&, Y_Error& error)
{
    return RefuseUnknown(service, error);
}
