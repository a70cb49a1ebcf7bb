/*
 * Fills the planning unit table with twenty entries, numbered 1 to 20 without gaps and without
 * pictures.
 */
#include "Dorv/model/YAtFPlanungsEinheiten.h"

DORV_DEFINE_ENUM_TABLE(Y_AtFPlanungsEinheitenData)

Y_AtFPlanungsEinheitenData::Y_AtFPlanungsEinheitenData()
{
    BeginInitEnumData();
    // These numbers are what the int constructor accepts. Renumbering an entry would make numbers
    // already stored select a different unit, so a new unit should take a new number.
    AddValue(1, Y_AtFPlanungsEinheiten::KeyStueckPosition);
    AddValue(2, Y_AtFPlanungsEinheiten::KeyStueckRahmen);
    AddValue(3, Y_AtFPlanungsEinheiten::KeyStueckFelder);
    AddValue(4, Y_AtFPlanungsEinheiten::KeyStueckFuegel);
    AddValue(5, Y_AtFPlanungsEinheiten::KeyStueckFIB);
    AddValue(6, Y_AtFPlanungsEinheiten::KeyStueckAufdopplung);
    AddValue(7, Y_AtFPlanungsEinheiten::KeyStueckPfosten);
    AddValue(8, Y_AtFPlanungsEinheiten::KeyStueckRiegel);
    AddValue(9, Y_AtFPlanungsEinheiten::KeyStueckBasisprofil);
    AddValue(10, Y_AtFPlanungsEinheiten::KeyStueckKopplung);
    AddValue(11, Y_AtFPlanungsEinheiten::KeyStueckStulp);
    // This entry and the next have key texts that differ from their constants' names: 12 goes with
    // STCKSPRGLAS and 13 with STCKSPRAUF.
    AddValue(12, Y_AtFPlanungsEinheiten::KeyStueckSprTeilend);
    AddValue(13, Y_AtFPlanungsEinheiten::KeyStueckSprGeklebt);
    AddValue(14, Y_AtFPlanungsEinheiten::KeyStueckTechZubehoer);
    AddValue(15, Y_AtFPlanungsEinheiten::KeyStueckBeschlagArt);
    AddValue(16, Y_AtFPlanungsEinheiten::KeyStueckBeschlagTyp);
    AddValue(17, Y_AtFPlanungsEinheiten::KeyStueckSicherStufe);
    AddValue(18, Y_AtFPlanungsEinheiten::KeyStueckGlasProd);
    AddValue(19, Y_AtFPlanungsEinheiten::KeyStueckFlgSystem1);
    // This is the highest number in use; the next free one is 21.
    AddValue(20, Y_AtFPlanungsEinheiten::KeyStueckFlgSystem2);
    FinishInitEnumData();
}

Y_EnumData* Y_AtFPlanungsEinheiten::GetEnumData() const { return s_table.Get(); }
