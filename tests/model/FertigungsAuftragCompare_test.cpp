/*
 * Pins down how orders are sorted and how an order describes itself. A table pairs each comparator
 * with a setter that gives its field a low or a high value; one loop fills three orders alike,
 * changes that field and expects smaller, greater and equal. Further tests take up letter case,
 * number texts, null elements and list sorting, then the object info, the identity and the last
 * changing user. The user test registers its user in the settings before it puts the id on the
 * order, because names are looked up there.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Dorv/model/YDorvHelper.h"
#include "model/AuftragSample.h"
#include "support/TestSupport.h"

namespace {

using Setter = std::function<void(Auftrag&, bool high)>;

Setter Text(void (Auftrag::*set)(const Y_LStringW&))
{
    // The member pointer is captured by value, so the returned function stays usable after Text
    // has returned. A sorts before b with or without regard to case, so these values do not check
    // case.
    return [set](Auftrag& a, bool high) { (a.*set)(high ? "b-Zweiter" : "A-erster"); };
}
Setter Date(void (Auftrag::*set)(const Y_Date&))
{
    // The two dates lie one day apart, so a comparator that stopped at year or month would answer
    // equal.
    return [set](Auftrag& a, bool high) { (a.*set)(high ? Y_Date(2027, 5, 2) : Y_Date(2027, 5, 1)); };
}
Setter Address(void (Y_AnschriftBase::*set)(const X_String&))
{
    // By character code, capital Z (90) comes before small a (97). The expected order alpha, Zett
    // therefore holds only if the address comparators ignore case.
    return [set](Auftrag& a, bool high) { (a.GetBelegAnschriftForChange().*set)(X_String(high ? "Zett" : "alpha")); };
}

}  // namespace

TEST(FertigungsAuftragCompare, EveryComparatorByItsField)
{
    using A = Auftrag;
    struct Case { const char* name; Y_StorableCompareFunc compare; Setter set; };
    // The country entry gives AT as the high and DE as the low value. By code AT would come first,
    // so the expected order rests on the looked-up names, Deutschland before Österreich.
    const Case cases[] = {
        {"AuftragNr", &A::CompareByAuftragNr, Text(&A::SetFAuftragNr)},
        {"Bezeichnung", &A::CompareByBezeichnung, Text(&A::SetBezeichnung)},
        {"FertigungsBeginn", &A::CompareByFertigungsBeginn, Date(&A::SetFertigungsBeginn)},
        {"FertigungsText", &A::CompareByFertigungsText, Text(&A::SetFertigungsText)},
        {"AuftragStatus", &A::CompareByAuftragStatus,
         [](A& a, bool h) { a.SetFAuftragStatus(h ? Y_AtDorvAuftragStatus::Fertig() : Y_AtDorvAuftragStatus::Erfasst()); }},
        {"AuftragStatusDatum", &A::CompareByAuftragStatusDatum, Date(&A::SetFAuftragStatusDatum)},
        {"BelegGPIdentNr", &A::CompareByBelegGPIdentNr, Text(&A::SetBelegGPIdentNr)},
        {"BelegVorname", &A::CompareByBelegVorname, Address(&Y_AnschriftBase::SetVorname)},
        {"BelegName", &A::CompareByBelegName, Address(&Y_AnschriftBase::SetName)},
        {"BelegStrasse", &A::CompareByBelegStrasse, Address(&Y_AnschriftBase::SetStrasse)},
        {"BelegPlz", &A::CompareByBelegPlz,
         [](A& a, bool h) {
             // The two postal codes run in opposite directions: low has street 1 and box 9, high
             // has street 9 and box 1. A comparator that used the box would give the reverse
             // result.
             a.GetBelegAnschriftForChange().SetPlzStrasse(h ? "9" : "1");
             a.GetBelegAnschriftForChange().SetPlzPostfach(h ? "1" : "9");   // the post box does not count
         }},
        {"BelegOrt", &A::CompareByBelegOrt, Address(&Y_AnschriftBase::SetOrt)},
        {"BelegLand", &A::CompareByBelegLand, [](A& a, bool h) { a.SetBelegISOLand(h ? "AT" : "DE"); }},
        {"LieferDatum", &A::CompareByLieferDatum, Date(&A::SetLieferDatum)},
        {"LieferText", &A::CompareByLieferText, Text(&A::SetLieferText)},
        {"GlasLieferDatum", &A::CompareByGlasLieferDatum, Date(&A::SetGlasLieferDatum)},
        {"GlasLieferText", &A::CompareByGlasLieferText, Text(&A::SetGlasLieferText)},
        {"MontageBeginn", &A::CompareByMontageBeginn, Date(&A::SetMontageBeginn)},
        {"MontageText", &A::CompareByMontageText, Text(&A::SetMontageText)},
        {"ErfassungsDatum", &A::CompareByErfassungsDatum, Date(&A::SetErfassungsDatum)},
        {"DruckStatus", &A::CompareByDruckStatus,
         [](A& a, bool h) { a.SetDruckStatus(h ? Y_AtDorvAuftragDruckStatus::Gedruckt() : Y_AtDorvAuftragDruckStatus::Ohne()); }},
        {"DruckStatusDatum", &A::CompareByDruckStatusDatum, Date(&A::SetDruckStatusDatum)},
        {"FPlanung", &A::CompareByFPlanung,
         [](A& a, bool h) {
             // The list dies when this function returns, so the order must keep its own copy of
             // the rows.
             Y_DorvFPlanungHelperRowListe rows = SampleRows(h ? 1 : 0);
             a.SetFPlanungListe(&rows);
         }},
        {"RolladenLieferDatum", &A::CompareByRolladenLieferDatum, Date(&A::SetRolladenLieferDatum)},
        {"RolladenLieferText", &A::CompareByRolladenLieferText, Text(&A::SetRolladenLieferText)},
    };
    // Catches an entry lost from the table, which the loop below would pass over in silence.
    ASSERT_EQ(std::size(cases), 25u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Auftrag low, high, same;
        // With equal contents everywhere else, a comparator that reads the wrong field answers
        // equal and fails the first two checks.
        for (Auftrag* a : {&low, &high, &same}) Fill(*a);
        c.set(low, false);
        c.set(high, true);
        c.set(same, false);
        EXPECT_EQ(c.compare(&low, &high), AT_ORDNUNG_KLEINER);
        EXPECT_EQ(c.compare(&high, &low), AT_ORDNUNG_GROESSER);
        EXPECT_EQ(c.compare(&low, &same), AT_ORDNUNG_GLEICH);
    }
}

TEST(FertigungsAuftragCompare, TextsIgnoreCaseAndSortAsTexts)
{
    Auftrag a, b, c;
    a.SetFAuftragNr("fa-10");
    b.SetFAuftragNr("FA-10");
    c.SetFAuftragNr("FA-9");
    EXPECT_EQ(Auftrag::CompareByAuftragNr(&a, &b), AT_ORDNUNG_GLEICH);
    // Numbers compare character by character: after the common prefix, 1 comes before 9, so order
    // 10 sorts before order 9.
    EXPECT_EQ(Auftrag::CompareByAuftragNr(&a, &c), AT_ORDNUNG_KLEINER);
    // Two planned orders compare equal; a foreign element counts as an empty order.
    Y_DorvFPlanungHelperRowListe rows = SampleRows(1);
    a.SetFPlanungListe(&rows);
    b.SetFPlanungListe(&rows);
    EXPECT_EQ(Auftrag::CompareByFPlanung(&a, &b), AT_ORDNUNG_GLEICH);
    // The null element counts as having an empty number, which sorts before FA-9.
    EXPECT_EQ(Auftrag::CompareByAuftragNr(nullptr, &c), AT_ORDNUNG_KLEINER);

    Y_DorvFertigungsAuftragListe list;
    // The greater number goes in first, so a sort that did nothing would leave c at the front.
    for (Auftrag* o : {&c, &a}) list.AddElement(o);
    list.Sort(&Auftrag::CompareByAuftragNr, true);
    EXPECT_EQ(list.GetElement(0), &a);
}

TEST(FertigungsAuftragIdentity, ObjectInfoAndIdentity)
{
    Auftrag a(Y_ID(88), static_cast<IWorkSpace*>(nullptr));
    Fill(a);
    struct Case { int flags; std::vector<const char*> extra; };
    // Flag value 1 adds the address behind the date; 0 and 2 leave the date alone. The names stand
    // in the order in which the items must appear.
    for (const Case& c : {Case{0, {"date"}}, Case{1, {"date", "anschrift"}}, Case{2, {"date"}}}) {
        SCOPED_TRACE(c.flags);
        const std::unique_ptr<Y_VeltoObjInfo> info = a.CreateObjInfo(c.flags);
        EXPECT_EQ(info->GetObjId(), Y_ID(88));
        EXPECT_EQ(info->GetTyp(), "Y_DorvFertigungsAuftrag");
        EXPECT_EQ(info->GetNr(), "FA'2027-0042");
        EXPECT_EQ(info->GetBezeichnung(), a.GetBezeichnung());
        EXPECT_EQ(info->GetIdentification(), Y_DorvHelper::GetIdentification(&a));
        EXPECT_FALSE(info->GetIdentification().IsEmpty());
        // A wrong count has to stop the test here, because the loop below indexes the additional
        // items.
        ASSERT_EQ(info->GetAdditionalDataCount(), static_cast<int>(c.extra.size()));
        for (std::size_t i = 0; i < c.extra.size(); ++i)
            EXPECT_EQ(info->GetAdditionalItem(int(i))->GetName(), c.extra[i]);
        EXPECT_EQ(info->GetAdditionalItem(0)->GetExchangeValue()->GetDateValue(), Y_Date(2027, 2, 1));
    }
    // Flag 1 must reach the object info inside the identity, which is why an address entry is
    // looked for below.
    const std::unique_ptr<Y_VeltoIdentity> identity = a.CreateVeltoIdentity(1);
    EXPECT_TRUE(identity->GetKind().IstFertigung());
    EXPECT_EQ(identity->GetObjInfo().GetTyp(), "Y_DorvFertigungsAuftrag");
    EXPECT_EQ(identity->GetVersionIdent(), YGetSettings()->GetSystemSetting()->GetVersionIdent());
    EXPECT_EQ(identity->GetMandatorIdent(), YGetSettings()->GetSystemSetting()->GetMandatorIdent());
    ASSERT_NE(identity->GetObjInfo().FindAdditionalData("anschrift"), nullptr);
    // The cast picks the overload for orders; a null order gives an empty text.
    EXPECT_EQ(Y_DorvHelper::GetIdentification(static_cast<const Auftrag*>(nullptr)), "");
}

TEST(FertigungsAuftragIdentity, LastChangingUser)
{
    Y_Settings* settings = YGetSettings();
    settings->AddUser(Y_User("mmuster", "Max Muster", Y_ID(4242)));
    Auftrag a;
    a.SetModUser(Y_ID(4242));
    EXPECT_EQ(a.GetModUserKey(), "mmuster");
    EXPECT_EQ(a.GetModUserName(), "Max Muster");
    EXPECT_EQ(a.GetIdModUser(), Y_ID(4242));
    // No user has this id here. GetIdModUser turns empty as well, so it answers with the id of the
    // user found and not with the id that was set.
    a.SetModUser(Y_ID(999999));
    EXPECT_TRUE(a.GetModUserKey().IsEmpty());
    EXPECT_TRUE(a.GetModUserName().IsEmpty());
    EXPECT_TRUE(a.GetIdModUser().IsEmpty());
}
