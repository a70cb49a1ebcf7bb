/*
 * Checks what an order offers to print forms: the tree of fields and containers it declares, and
 * the values it gives when asked by key path. Both sides use paths separated by slashes and have
 * to agree, so a field declared in one container must be answered there and refused elsewhere. A
 * small helper turns an answer into text and keeps a refusal apart from an empty value.
 */
#include <gtest/gtest.h>

#include "model/AuftragSample.h"
#include "support/TestSupport.h"

namespace {

// The answer of the order to one key path; "<none>" when it does not answer.
Y_LStringW Answer(const Auftrag& a, const Y_LStringW& path)
{
    Y_FieldContainerItem item(path);
    // The marker separates a path that the order does not know from a known field without content,
    // which yields an empty text.
    if (!a.FillFieldContainer(path, item, nullptr)) return "<none>";
    return item.GetValue().GetString();
}

}  // namespace

TEST(FertigungsAuftragPrint, FieldTree)
{
    Y_FieldContainerDef def("FAUFTRAG", 0);
    ASSERT_TRUE(Auftrag::CreateFieldContainerDef(&def, nullptr));
    // Fields and containers are counted separately; these seven lie directly under the root.
    ASSERT_EQ(def.GetFieldCount(), 7);
    EXPECT_EQ(def.GetField(0)->GetKey(), "FAX_AUFTRAGART");
    EXPECT_TRUE(def.GetField(0)->GetChooser());
    EXPECT_EQ(def.GetField(1)->GetLength(), 20);
    const char* const containers[] = {"FAX_NP_FAUFTRAG", "FAX_NP_BELEG_ANSCHRIFT", "FAX_NP_LIEFER_ANSCHRIFT",
                                      "FAX_LIEFERDATUM", "FAX_GLASLIEFERDATUM", "FAX_ROLLADENLIEFERDATUM",
                                      "FAX_FERTIGUNGBEGINN", "FAX_MONTAGEBEGINN"};
    ASSERT_EQ(def.GetContainerCount(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(def.GetContainer(i)->GetKey(), containers[i]);
    const Y_FieldDef* user = def.FindFieldByPath("FAX_NP_FAUFTRAG/FAX_NP_AUFTRAGSTATUS/FAX_STATUSUSER");
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->GetLength(), 6);
    EXPECT_EQ(user->GetLabel(), "Bearbeiter");
    // The customer number belongs to the document address alone; the delivery address neither
    // declares it nor answers it.
    EXPECT_NE(def.FindFieldByPath("FAX_NP_BELEG_ANSCHRIFT/FAX_GPIDENTNR"), nullptr);
    EXPECT_EQ(def.FindFieldByPath("FAX_NP_LIEFER_ANSCHRIFT/FAX_GPIDENTNR"), nullptr);
    EXPECT_NE(def.FindFieldByPath("FAX_NP_LIEFER_ANSCHRIFT/FAX_NP_ANSCHRIFT/ORT"), nullptr);
    EXPECT_NE(def.FindFieldByPath("FAX_NP_FAUFTRAG/FAX_ERFDATUM/DATUM"), nullptr);
    EXPECT_EQ(def.FindFieldByPath("FAX_NP_FAUFTRAG/FAX_NP_INCLUDES_Y2D")->GetKind(), Y_FieldKind::Bool);
}

TEST(FertigungsAuftragPrint, AnswersByPath)
{
    YGetSettings()->AddUser(Y_User("bearb", "Bearbeiterin", Y_ID(7007)));
    Auftrag a;
    Fill(a);
    // FAX_BEARBEITER is resolved from this id to the user's key, so the user has to be in the
    // settings. The users of order and print status are separate texts, anna and otto.
    a.SetModUser(Y_ID(7007));
    // The change date is taken from the timestamp, with the time of day left out.
    a.SetTimestamp(X_DateTime(Y_DateTime(Y_Date(2027, 4, 5), 10, 0, 0)));
    struct Case { const char* path; Y_LStringW expected; };
    // The second path is in small letters, so keys are matched without regard to case. The three
    // module answers 1, 0, 1 match a module mask of 5. FAX_BEZEICHNUNG is answered inside
    // FAX_NP_FAUFTRAG and refused at the root, since a key counts together with its path.
    const Case cases[] = {
        {"FAX_AUFTRAGART", Y_AtFAuftragArt::GlasFertigung().GetT()},
        {"fax_auftragnr", "FA'2027-0042"},
        {"FAX_MONTAGETEXT", "Montage ß"},
        {"FAX_NP_FAUFTRAG/FAX_BEZEICHNUNG", a.GetBezeichnung()},
        {"FAX_NP_FAUFTRAG/FAX_BEARBEITER", "bearb"},
        {"FAX_NP_FAUFTRAG/FAX_ERFDATUM/ISO", "2027-02-01"},
        {"FAX_NP_FAUFTRAG/FAX_AENDERUNGSDATUM/ISO", "2027-04-05"},
        {"FAX_NP_FAUFTRAG/FAX_NP_AUFTRAGSTATUS/FAX_AUFTRAGSTATUS", Y_AtDorvAuftragStatus::Fertig().GetT()},
        {"FAX_NP_FAUFTRAG/FAX_NP_AUFTRAGSTATUS/FAX_STATUSUSER", "anna"},
        {"FAX_NP_FAUFTRAG/FAX_NP_AUFTRAGSTATUS/FAX_STATUSDATUM/ISO", "2027-02-03"},
        {"FAX_NP_FAUFTRAG/FAX_NP_DRUCKSTATUS/FAX_DRUCKSTATUSUSER", "otto"},
        {"FAX_NP_FAUFTRAG/FAX_NP_DRUCKSTATUS/FAX_DRUCKSTATUSDATUM/ISO", "2027-02-04"},
        {"FAX_NP_FAUFTRAG/FAX_NP_INCLUDES_Y2D", "1"},
        {"FAX_NP_FAUFTRAG/FAX_NP_INCLUDES_Y3D_MIRL", "0"},
        {"FAX_NP_FAUFTRAG/FAX_NP_INCLUDES_Y3D_RO", "1"},
        {"FAX_NP_BELEG_ANSCHRIFT/FAX_GPIDENTNR", "K-000815"},
        {"FAX_NP_BELEG_ANSCHRIFT/FAX_GPEMAIL", "j@example.org"},
        {"FAX_NP_BELEG_ANSCHRIFT/FAX_NP_ANSCHRIFT/ORT", "Görlitz"},
        {"FAX_NP_LIEFER_ANSCHRIFT/FAX_GPTELEFON1", "+43 1"},
        {"FAX_NP_LIEFER_ANSCHRIFT/FAX_NP_ANSCHRIFT/ORT", "Wien"},
        {"FAX_LIEFERDATUM/ISO", "2027-03-01"},
        {"FAX_MONTAGEBEGINN/DATUM", "02.03.2027"},
        // Not the order's.
        {"FAX_BEZEICHNUNG", "<none>"},
        {"FAX_GPIDENTNR", "<none>"},
        {"FAX_NP_LIEFER_ANSCHRIFT/FAX_GPIDENTNR", "<none>"},
        {"FAX_NP_FAUFTRAG/FAX_NP_AUFTRAGSTATUS/FAX_DRUCKSTATUS", "<none>"},
        {"FAX_NP_UNBEKANNT/FAX_X", "<none>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Answer(a, c.path), c.expected) << c.path;

    // Without a delivery date the empty printable date answers.
    a.SetLieferDatumNull();
    // The path stays known when the date is missing, hence an empty text and not the marker.
    EXPECT_EQ(Answer(a, "FAX_LIEFERDATUM/ISO"), "");
}
