/*
 * Checks how a position refers to production orders and how it identifies itself. A position holds
 * three separate references, each made of an id, a number and a rank, and the kind of the order
 * passed in decides which one is written. Triple and its three readers bring them into one
 * comparable shape, so a single loop can cover the three kinds. GetFAuftrag goes the other way,
 * from the stored main id through the position's workspace to the order in the database.
 */
#include <gtest/gtest.h>

#include "Dorv/model/YDorvHelper.h"
#include "model/AuftragSample.h"
#include "model/PositionSample.h"
#include "support/TestSupport.h"

namespace {

// The order gets no workspace, so linking is tested without a database. The place of a position in
// selection is what later becomes its rank.
Auftrag OrderOf(const Y_AtFAuftragArt& art, Y_ID id, const char* nr, Y_Yid_Array selection)
{
    Auftrag a(id, static_cast<IWorkSpace*>(nullptr));
    a.SetFAuftragArt(art);
    a.SetFAuftragNr(nr);
    a.SetPositionsSelectionList(selection);
    return a;
}

// Holds a whole reference, so a stray change to any part of it fails the comparison. A default
// Triple stands for no link.
struct Triple {
    X_Id id;
    X_String nr;
    X_Int32 rang;
    friend bool operator==(const Triple&, const Triple&) = default;
};

Triple Main(const Position& p) { return {p.GetFAuftragId(), p.GetFAuftragNr(), p.GetFAuftragRang()}; }
Triple Glas(const Position& p) { return {p.GetGlasFAuftragId(), p.GetGlasFAuftragNr(), p.GetGlasFAuftragRang()}; }
Triple Sonst(const Position& p) { return {p.GetSonstFAuftragId(), p.GetSonstFAuftragNr(), p.GetSonstFAuftragRang()}; }

}  // namespace

TEST(PositionLinks, EachKindLinksItsOwnReference)
{
    using Get = Triple (*)(const Position&);
    // The kind in art must write the reference read by touched and leave the other two as they
    // were.
    struct Case { Y_AtFAuftragArt art; Get touched; Get other1; Get other2; };
    const Case cases[] = {
        {Y_AtFAuftragArt::AVFertigung(), &Main, &Glas, &Sonst},
        {Y_AtFAuftragArt::GlasFertigung(), &Glas, &Main, &Sonst},
        {Y_AtFAuftragArt::SonstigeFertigung(), &Sonst, &Main, &Glas},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.art.Get().str());
        Position p(Y_ID(20), static_cast<IWorkSpace*>(nullptr));
        // The position stands twice in the selection: its rank is that of the first entry.
        Auftrag order = OrderOf(c.art, Y_ID(800), "FA-800", {Y_ID(11), Y_ID(20), Y_ID(12), Y_ID(20)});
        const Triple before1 = c.other1(p), before2 = c.other2(p);
        ASSERT_TRUE(p.AddRefToFertigungsAuftrag(&order));
        // Rank counts from 1: in 11, 20, 12, 20 the id 20 first stands at index 1, which gives
        // rank 2.
        EXPECT_EQ(c.touched(p), (Triple{X_Id(Y_ID(800)), X_String("FA-800"), X_Int32(2)}));
        EXPECT_EQ(c.other1(p), before1);
        EXPECT_EQ(c.other2(p), before2);

        order.SetPositionsSelectionList({Y_ID(20)});   // reordered: the rank follows, id and number stay
        order.SetFAuftragNr("FA-neu");
        ASSERT_TRUE(p.UpdateRefToFertigungsAuftrag(&order));
        EXPECT_EQ(c.touched(p), (Triple{X_Id(Y_ID(800)), X_String("FA-800"), X_Int32(1)}));
        // With the selection reset the rank becomes -1, not null, although the order itself is the
        // same.
        order.ResetPositionsSelectionList();
        ASSERT_TRUE(p.UpdateRefToFertigungsAuftrag(&order));
        EXPECT_EQ(c.touched(p).rang, X_Int32(-1));

        ASSERT_TRUE(p.RemoveRefToFertigungsAuftrag(&order));
        EXPECT_EQ(c.touched(p), Triple{});
        EXPECT_EQ(c.other1(p), before1);
    }
}

TEST(PositionLinks, UnselectedPositionsAndNullOrders)
{
    Position p(Y_ID(21), static_cast<IWorkSpace*>(nullptr));
    Fill(p);
    Auftrag glas = OrderOf(Y_AtFAuftragArt::GlasFertigung(), Y_ID(801), "GA-2", {Y_ID(1)});
    ASSERT_TRUE(p.AddRefToFertigungsAuftrag(&glas));
    EXPECT_EQ(p.GetGlasFAuftragRang(), X_Int32(-1));   // not selected: stored as -1
    EXPECT_EQ(p.GetFAuftragId(), X_Id(Y_ID(7001)));    // the main reference stays

    // Removing a kind the position is not linked to leaves the others.
    Position q(Y_ID(22), static_cast<IWorkSpace*>(nullptr));
    Auftrag sonst = OrderOf(Y_AtFAuftragArt::SonstigeFertigung(), Y_ID(802), "SA-2", {});
    Auftrag main = OrderOf(Y_AtFAuftragArt::AVFertigung(), Y_ID(803), "FA-3", {Y_ID(22)});
    q.AddRefToFertigungsAuftrag(&main);
    // Returns true although q has no such link, so the result does not tell whether anything was
    // removed. A null order, by contrast, gives false.
    EXPECT_TRUE(q.RemoveRefToFertigungsAuftrag(&sonst));
    EXPECT_TRUE(q.HasFertAuftragRef());
    // An order of no known kind counts as a main order.
    Auftrag unknown(Y_ID(804), static_cast<IWorkSpace*>(nullptr));
    unknown.SetFAuftragNr("X-1");
    Position r(Y_ID(23), static_cast<IWorkSpace*>(nullptr));
    r.AddRefToFertigungsAuftrag(&unknown);
    EXPECT_EQ(r.GetFAuftragNr().Get(), "X-1");

    const Triple before = Main(q);
    EXPECT_FALSE(q.AddRefToFertigungsAuftrag(nullptr));
    EXPECT_FALSE(q.UpdateRefToFertigungsAuftrag(nullptr));
    EXPECT_FALSE(q.RemoveRefToFertigungsAuftrag(nullptr));
    EXPECT_EQ(Main(q), before);
}

TEST(PositionLinks, LoadsItsMainOrder)
{
    TempDir dir;
    Y_DataBase db;
    ASSERT_TRUE(db.Open(dir.File("dorv.db")));
    for (const Y_DataContainerDef* def : {Auftrag::GetStaticDataContainerDef(), Position::GetStaticDataContainerDef()})
        ASSERT_TRUE(db.RegisterDataContainerDef(def));
    Y_WorkSpace ws(&db);
    auto* order = new Auftrag(Y_YidFactory::GetNewYid(), &ws);
    Fill(*order);
    ASSERT_TRUE(ws.InsertObject(order));

    // A second workspace on the same database, so the order has to be found by its id and not
    // through the workspace it was inserted into.
    Y_WorkSpace other(&db);
    Position p(Y_ID(30), &other);
    EXPECT_EQ(p.GetFAuftrag(), nullptr);   // no main order
    p.AddRefToFertigungsAuftrag(order);    // a glass order: not the main one
    EXPECT_EQ(p.GetFAuftrag(), nullptr);
    // The id alone is enough: number and rank of the main reference are still unset, and the order
    // is found all the same.
    p.SetFAuftragId(order->GetYid().Get());
    Y_DorvFertigungsAuftrag* loaded = p.GetFAuftrag();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetFAuftragNr(), order->GetFAuftragNr());
    // An id with no stored order gives null, so callers must check the result even when an id is
    // set.
    p.SetFAuftragId(Y_ID(123456789));
    EXPECT_EQ(p.GetFAuftrag(), nullptr);
    Position loose(Y_ID(31), static_cast<IWorkSpace*>(nullptr));
    loose.SetFAuftragId(order->GetYid().Get());
    EXPECT_EQ(loose.GetFAuftrag(), nullptr);   // no workspace
}

TEST(PositionLinks, Identity)
{
    Position p(Y_ID(40), static_cast<IWorkSpace*>(nullptr));
    Fill(p);
    // Set to a value of its own so that the source of NrIntern is plain: it takes PosNrArch, while
    // Bezeichnung takes ArtikelNr.
    p.SetPosNrArch("A-7");
    Y_VeltoIdentity identity;
    ASSERT_TRUE(p.GetVeltoIdentity(identity, 0));
    EXPECT_EQ(identity.GetKind().Get(), Y_AtVeltoIdentity::KeyFertPos);
    const Y_VeltoObjInfo& info = identity.GetObjInfo();
    EXPECT_EQ(info.GetObjId(), Y_ID(40));
    EXPECT_EQ(info.GetTyp(), "Y_DorvFertigungsPosition");
    EXPECT_EQ(info.GetNr(), p.GetPosNr().Get());
    EXPECT_EQ(info.GetNrIntern(), "A-7");
    EXPECT_EQ(info.GetBezeichnung(), p.GetArtikelNr().Get());
    EXPECT_EQ(info.GetIdentification(), Y_DorvHelper::GetIdentification(&p));
    EXPECT_EQ(identity.GetMandatorIdent(), YGetSettings()->GetSystemSetting()->GetMandatorIdent());
}
