// Order numbers drawn from the ranges of the order kinds and of split rule sets, and the checks of
// an order number, on the component as the host brings it up.
#include <atomic>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Dorv/orders/YUcDorvFAuftragValidieren.h"
#include "Dorv/orders/YUcDorvNummernkreis.h"
#include "Dorv/orders/YUcDorvNummernkreisFAufteilung.h"
#include "frame/FrameFixture.h"
#include "model/AuftragSample.h"

namespace {

using Validieren = Y_Uc_DorvFAuftragValidieren;

// Checks how order numbers are drawn from number ranges and when a number is refused. CreateRange
// and StoreOrder set up ranges and taken numbers, the use cases then generate or search, and
// Counter reads back what the range holds. Generating and searching leave the counter where it is;
// recording a used number with UpdateNummernKreis moves it on. The later tests turn to the
// validator: syntax, uniqueness, and the check inside the transaction that stores the order, at
// the end with two threads on their own connections.
class OrderNumbers : public FrameFixture {
protected:
    Y_UC_Nummernkreise* Server() { return YGetNummernkreisServer(); }

    // The defaults give a range that starts at 1, has no highest number set and generates its
    // numbers; with generieren false it stands for numbers typed by the user.
    Y_ID CreateRange(const char* key, const char* format, long long start = 1, long long highest = 0,
                     bool generieren = true)
    {
        Y_NummernkreisDaten d;
        d.key = key;
        d.bezeichnung = "Test";
        d.format = format;
        // The counter holds the next number to give, and the same value becomes the minimum a
        // reset returns to: with start 5 the first number ends in 05, and a counter moved to 10
        // goes back to 5.
        d.zaehler = d.minZaehler = start;
        d.maxZaehler = highest;
        d.generieren = generieren;
        d.dokumentArt = Y_AtNummernkreisDokumentArt::KeyFertigungsAufteilung;
        Y_ID id;
        EXPECT_TRUE(Server()->CreateNummernkreis(d, id)) << key;
        return id;
    }
    // Reads the range again through the server on each call; -1 stands for a range that could not
    // be read and matches no counter expected here.
    long long Counter(const Y_ID& id)
    {
        Y_NummernkreisDaten d;
        return Server()->GetNummernkreisDaten(id, d) ? d.zaehler : -1;
    }
    // Stores without checking the number, so a test can give the same number to several orders.
    Y_ID StoreOrder(const char* number, const Y_AtFAuftragArt& art = Y_AtFAuftragArt::AVFertigung())
    {
        const Y_ID id = Y_YidFactory::GetNewYid();
        auto* auftrag = new Y_DorvFertigungsAuftrag(id, &m_ws);
        Fill(*auftrag);
        auftrag->SetFAuftragNr(number);
        auftrag->SetFAuftragArt(art);
        // Once inserted, the order belongs to the workspace, which is why it is not deleted here.
        EXPECT_TRUE(m_ws.InsertObject(auftrag)) << number;
        return id;
    }
    // Gives null when nothing is registered under the class name or the object has another type,
    // so the tests assert the result before using it.
    template <class T> T* UseCase()
    {
        return dynamic_cast<T*>(YGetUcServer()->GetUseCase(T::StaticClassName()));
    }

    // Collects messages over the whole test; a test that asks about one step clears the sink
    // before it.
    ErrorSinkScope errors;
};

TEST_F(OrderNumbers, EachKindDrawsFromItsOwnRangeAndAnotherKindHasNone)
{
    auto* uc = UseCase<Y_Uc_DorvNummernkreis>();
    ASSERT_NE(uc, nullptr);
    struct Case {
        Y_AtFAuftragArt art;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {Y_AtFAuftragArt::AVFertigung(), "FA000001", "FA000002"},
        {Y_AtFAuftragArt::GlasFertigung(), "GL000001", "GL000002"},
        {Y_AtFAuftragArt::SonstigeFertigung(), "SF000001", "SF000002"},
    };
    for (const Case& c : cases) {
        bool fest = false;
        EXPECT_EQ(uc->GenerateNKNummer(c.art, 0, fest).str(), c.first);
        // The number argument is an offset on the counter: with the counter at 1, offset 0 gives 1
        // and offset 1 gives 2. Had the first call moved the counter to 2, this would give 3.
        EXPECT_EQ(uc->GenerateNKNummer(c.art, 1, fest).str(), c.second);
        EXPECT_FALSE(fest);
        EXPECT_EQ(uc->GetLastNumber().str(), c.second);
        EXPECT_TRUE(uc->SollNKNummerGenerieren(c.art));
        EXPECT_TRUE(uc->SollNKNummerHochzaehlen(c.art));
        EXPECT_TRUE(uc->IsValidFAuftragNr(c.first, c.art, true));
        EXPECT_NE(uc->CreateNkValidator(c.art, true), nullptr);
    }
    // A number of another kind's form does not fit; the range's validator says why.
    EXPECT_FALSE(uc->IsValidFAuftragNr("GL000001", Y_AtFAuftragArt::AVFertigung(), true));
    EXPECT_TRUE(errors.sink.HasKey("YCS_ERR_NKREIS_NUMMER_UNGUELTIG"));

    // Without this, the first text checked below would be the one from the refused GL number.
    errors.sink.Clear();
    // A kind without a range gets an empty number, false or null from each call, never a number
    // from another kind's range.
    const Y_AtFAuftragArt other(Y_LStringW("FAUFTRAGART_77_FREMD"));
    bool fest = false;
    EXPECT_TRUE(uc->GenerateNKNummer(other, 0, fest).IsEmpty());
    EXPECT_TRUE(uc->ReturnOrGenerateNextNr(other).IsEmpty());
    EXPECT_FALSE(uc->SollNKNummerGenerieren(other));
    EXPECT_FALSE(uc->SollNKNummerHochzaehlen(other));
    EXPECT_FALSE(uc->IsValidFAuftragNr("FA000001", other, true));
    EXPECT_EQ(uc->CreateNkValidator(other, true), nullptr);
    const auto texts = errors.sink.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().str(), Y_DorvNummernkreisZugriff::TextNotFound);
}

TEST_F(OrderNumbers, SearchSkipsTakenNumbersWithoutMovingTheCounterAndRecordingMovesIt)
{
    auto* uc = UseCase<Y_Uc_DorvNummernkreis>();
    ASSERT_NE(uc, nullptr);
    StoreOrder("FA000001");
    StoreOrder("FA000002");
    // The first id is the range of the AV kind, as the counter checks below confirm.
    const Y_ID range = uc->GetNummernkreisIds().GetAt(0);
    // The counter stands at 1; candidates 1 and 2 are taken by the stored orders, so 3 is the
    // first free one.
    EXPECT_EQ(uc->ReturnOrGenerateNextNr(Y_AtFAuftragArt::AVFertigung()).str(), "FA000003");
    EXPECT_EQ(Counter(range), 1);   // the search leaves the counter
    EXPECT_TRUE(errors.sink.Errors().empty());   // the checks of taken candidates stay silent

    Y_LStringW taken = "FA000003";
    ASSERT_TRUE(uc->UpdateNummernKreis(Y_AtFAuftragArt::AVFertigung(), taken));
    // Recording number 3 sets the counter to the one after it, 4, which is then drawn with offset
    // 0.
    EXPECT_EQ(Counter(range), 4);
    bool fest = false;
    EXPECT_EQ(uc->GenerateNKNummer(Y_AtFAuftragArt::AVFertigung(), 0, fest).str(), "FA000004");
}

// Read ahead, the range and the number its search most likely starts at go with the next command:
// the search finds what it finds without, the range as another workstation left it.
TEST_F(OrderNumbers, ASearchReadAheadFindsWhatTheSearchItselfFinds)
{
    auto* uc = UseCase<Y_Uc_DorvNummernkreis>();
    ASSERT_NE(uc, nullptr);
    const Y_AtFAuftragArt av = Y_AtFAuftragArt::AVFertigung();
    const Y_ID range = uc->GetNummernkreisIds().GetAt(0);
    StoreOrder("FA000001");
    uc->ReadAheadNextNr(av);
    // The number read ahead, FA000001, is taken, so the search has to go on past it to the next
    // one.
    EXPECT_EQ(uc->ReturnOrGenerateNextNr(av).str(), "FA000002");

    uc->ReadAheadNextNr(av);
    {
        // Another workstation, after the readings were asked for: it stores the number found above
        // and moves the counter on.
        Y_WorkSpace other(&m_db);
        auto* auftrag = new Y_DorvFertigungsAuftrag(Y_YidFactory::GetNewYid(), &other);
        Fill(*auftrag);
        auftrag->SetFAuftragNr("FA000002");
        ASSERT_TRUE(other.InsertObject(auftrag));
        // Written directly to the table, past the use case, so what it may remember of the range
        // is not updated along with it.
        ASSERT_TRUE(m_db.Execute("UPDATE YCS_NUMMERNKREIS SET NK_ZAEHLER = 5 WHERE NK_ID = " + range.ToString().str()));
    }
    // A search on the old counter would pass the taken 1 and 2 and answer FA000003. The answer 5
    // shows that the moved counter was used.
    EXPECT_EQ(uc->ReturnOrGenerateNextNr(av).str(), "FA000005");
    EXPECT_EQ(Counter(range), 5);
    EXPECT_TRUE(errors.sink.Errors().empty());
}

TEST_F(OrderNumbers, SearchEndsWithAnErrorOnAFullOrUsedUpRange)
{
    auto* split = UseCase<Y_Uc_DorvNummernkreis_FAufteilung>();
    ASSERT_NE(split, nullptr);
    Y_LStringW key, ident;
    // Full means that the counter is still at 1 but each number up to the highest, 3, belongs to
    // an order; the search finds this out by trying them.
    const Y_ID full = CreateRange("VOLL", "VL{N:2}", 1, 3);
    StoreOrder("VL01");
    StoreOrder("VL02");
    StoreOrder("VL03");
    EXPECT_TRUE(split->ReturnOrGenerateNextNr(full, key, ident).IsEmpty());
    EXPECT_TRUE(errors.sink.HasKey("YCS_ERR_NKREIS_VOLL"));

    // Used up is the other end: no order holds a number, but recording AL02 moves the counter to
    // 3, past the highest number 2, so there is nothing left to try.
    const Y_ID usedUp = CreateRange("ALLE", "AL{N:2}", 1, 2);
    Y_LStringW last = "AL02";
    ASSERT_TRUE(split->UpdateNummernKreis(usedUp, last));
    EXPECT_TRUE(split->ReturnOrGenerateNextNr(usedUp, key, ident).IsEmpty());
    EXPECT_TRUE(errors.sink.HasKey("YCS_ERR_NKREIS_ERSCHOEPFT"));

    // A range of typed numbers yields no number at once.
    const Y_ID typed = CreateRange("GETIPPT", "TP{N:4}", 1, 0, false);
    EXPECT_TRUE(split->ReturnOrGenerateNextNr(typed, key, ident).IsEmpty());
    EXPECT_FALSE(split->SollNKNummerGenerieren(typed));
    EXPECT_FALSE(split->SollNKNummerHochzaehlen(typed));
}

TEST_F(OrderNumbers, SearchEndsAtTheFirstNumberThatIsNoValidOrderNumber)
{
    auto* split = UseCase<Y_Uc_DorvNummernkreis_FAufteilung>();
    ASSERT_NE(split, nullptr);
    Y_LStringW key, ident;
    struct Case {
        const char* what;
        const char* rangeKey;
        const char* format;
        long long start;
    };
    // The limit is eight characters. "2026-0001" has nine at once; "AUFTRAG10" has nine because
    // the counter starts at 10, while a one-digit counter would still fit.
    for (const Case& c : {Case{"nine characters from the start", "LANG", "2026-{N:4}", 1},
                          Case{"grown past eight characters", "WACHS", "AUFTRAG{N}", 10}}) {
        SCOPED_TRACE(c.what);
        // Both cases expect the same key, so the second must not find the message of the first.
        errors.sink.Clear();
        const Y_ID id = CreateRange(c.rangeKey, c.format, c.start);
        // Without a counter width the range ends only far beyond what could ever be searched.
        EXPECT_TRUE(split->ReturnOrGenerateNextNr(id, key, ident).IsEmpty());
        // Counting on cannot make the number shorter, so the search stops at the first invalid
        // candidate and reports that, not a full range.
        EXPECT_TRUE(errors.sink.HasKey(Validieren::KeyInvalid));
        EXPECT_FALSE(errors.sink.HasKey("YCS_ERR_NKREIS_VOLL"));
        EXPECT_EQ(Counter(id), c.start);
    }
}

TEST_F(OrderNumbers, TheNumberLastMadeCountsOnlyForItsOwnRange)
{
    auto* nk = UseCase<Y_Uc_DorvNummernkreis>();
    ASSERT_NE(nk, nullptr);
    const Y_LStringW av = nk->ReturnOrGenerateNextNr(Y_AtFAuftragArt::AVFertigung());
    ASSERT_FALSE(av.IsEmpty());
    EXPECT_TRUE(nk->IsValidFAuftragNr(av, Y_AtFAuftragArt::AVFertigung(), true));
    // The number was just drawn and is stored nowhere, but it has the form of the AV range. Being
    // the number last made must not let it pass for the other kind.
    EXPECT_FALSE(nk->IsValidFAuftragNr(av, Y_AtFAuftragArt::GlasFertigung(), true));
}

TEST_F(OrderNumbers, SplitRangeUsesSplitKeyAndIdentificationAndResets)
{
    auto* split = UseCase<Y_Uc_DorvNummernkreis_FAufteilung>();
    ASSERT_NE(split, nullptr);
    // The split key replaces {V}, the identification {B}, and {N:2} is the counter with two
    // digits: K7, X and 5 give "K7-X/05".
    const Y_ID range = CreateRange("AUFT", "{V}-{B}/{N:2}", 5);
    Y_LStringW key = "K7", ident = "X";
    bool fest = false;
    EXPECT_EQ(split->GenerateNKNummer(range, key, ident, 0, fest).str(), "K7-X/05");
    StoreOrder("K7-X/05");
    // 05 is now taken, so the search offers 06 while the counter stays at 5.
    EXPECT_EQ(split->ReturnOrGenerateNextNr(range, key, ident).str(), "K7-X/06");
    EXPECT_TRUE(split->IsValidFAuftragNr("K7-X/06", range, true));

    Y_LStringW used = "K7-X/09";
    ASSERT_TRUE(split->UpdateNummernKreis(range, used));
    EXPECT_EQ(Counter(range), 10);
    ASSERT_TRUE(split->ResetNummernKreisZaehler(range));
    // The reset goes to the range's minimum, here 5, not to 1.
    EXPECT_EQ(Counter(range), 5);

    Y_LStringW rangeKey;
    ASSERT_TRUE(split->GetNKreisKey(range, rangeKey));
    EXPECT_EQ(rangeKey.str(), "AUFT");
    EXPECT_FALSE(split->GetNKreisKey(Y_ID(0), rangeKey));

    // A form without counter gives one fixed number, returned unchecked even when taken.
    const Y_ID fixed = CreateRange("FEST", "F-{V}");
    StoreOrder("F-K7");
    // With no counter in the form there is nothing to count up, so no other candidate could follow
    // the taken one.
    EXPECT_FALSE(split->SollNKNummerHochzaehlen(fixed));
    EXPECT_EQ(split->ReturnOrGenerateNextNr(fixed, key, ident).str(), "F-K7");
}

TEST_F(OrderNumbers, UsersOwnRangeWinsForEveryKind)
{
    CreateRange("MEIN", "MK{N:5}", 40);
    ASSERT_TRUE(Y_NKreisUserSettings::SetNummernkreisFertigungsAuftrag("MEIN"));
    // Built between the two settings because it takes the user's range when it is constructed: the
    // setting is emptied on the next line, yet the numbers below still come from MEIN.
    Y_Uc_DorvNummernkreis uc(&m_ws);
    Y_NKreisUserSettings::SetNummernkreisFertigungsAuftrag("");
    for (const auto& art : {Y_AtFAuftragArt::AVFertigung(), Y_AtFAuftragArt::GlasFertigung(),
                            Y_AtFAuftragArt::SonstigeFertigung()}) {
        bool fest = false;
        // The three kinds get the same number, since they share the one range and generating does
        // not move its counter.
        EXPECT_EQ(uc.GenerateNKNummer(art, 0, fest).str(), "MK00040");
    }
}

TEST_F(OrderNumbers, SyntaxChecksReportTheirKeys)
{
    struct Case {
        const char* number;
        bool valid;
        const char* detail;   // the first detail text of a refusal; null: the validator's own
    };
    const Case cases[] = {
        {"FA000001", true, nullptr},
        {"", false, Validieren::DetailEmpty},
        {"   ", false, Validieren::DetailEmpty},
        {"FA0000012", false, nullptr},   // longer than the key allows
    };
    for (const Case& c : cases) {
        Y_Error error;
        EXPECT_EQ(Validieren::IsValidFAuftragNr(c.number, &error), c.valid) << c.number;
        if (c.valid) {
            EXPECT_TRUE(error.IsEmpty());
            continue;
        }
        EXPECT_EQ(error.GetFirstKey().str(), Validieren::KeyInvalid) << c.number;
        // A refusal leaves exactly two entries: first the general key, then the detail with the
        // reason.
        ASSERT_EQ(error.GetCount(), 2) << c.number;
        EXPECT_FALSE(error.GetAt(1)->text.IsEmpty());
        if (c.detail) {
            EXPECT_EQ(error.GetAt(1)->text.str(), c.detail);
        }
    }
    // An invalid number is never searched for; without collector the messages are shown.
    EXPECT_FALSE(Validieren::IsUniqueAndValidFAuftragNr("", Y_ID(0), nullptr));
    const auto shown = errors.sink.Errors();
    // One message shows that the uniqueness check was not run after the syntax check had failed; a
    // search would also have found no reason to refuse.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown.front().ContainsKey(Validieren::KeyInvalid));
    EXPECT_FALSE(shown.front().ContainsKey(Validieren::KeyNotUnique));
}

TEST_F(OrderNumbers, UniquenessCountsEveryOtherHolderButNotTheOrderItself)
{
    const Y_ID own = StoreOrder("FA000100");
    // The order's own id is left out of the search, so an order can be checked again with the
    // number it already has.
    EXPECT_TRUE(Validieren::IsUniqueFAuftragNr("FA000100", own, nullptr));
    Y_Error error;
    EXPECT_FALSE(Validieren::IsUniqueFAuftragNr("FA000100", Y_ID(0), &error));
    // An id that is not stored yet excludes nobody, as for a new order about to be saved.
    EXPECT_FALSE(Validieren::IsUniqueFAuftragNr("FA000100", Y_YidFactory::GetNewYid(), &error));
    EXPECT_TRUE(Validieren::IsUniqueFAuftragNr("FA000101", Y_ID(0), &error));

    // The three holders are of different kinds: a number has to be unique across the kinds, not
    // just within one.
    StoreOrder("FA000200", Y_AtFAuftragArt::GlasFertigung());
    StoreOrder("FA000200");
    StoreOrder("FA000200", Y_AtFAuftragArt::SonstigeFertigung());
    // The collector still holds the refusals from above, which would be counted with the clashes.
    error.RemoveAll();
    EXPECT_FALSE(Validieren::IsUniqueAndValidFAuftragNr("FA000200", Y_ID(0), &error));
    int clashes = 0;
    // Adds 1 for each entry with this text. Three orders hold the number, so 3 shows that the
    // check reports each holder and does not stop at the first.
    for (const Y_ErrorEntry& e : error.GetEntries()) clashes += e.text == Y_LStringW(Validieren::KeyNotUnique);
    EXPECT_EQ(clashes, 3);
    EXPECT_TRUE(errors.sink.Errors().empty());   // handed on, not shown
}

TEST_F(OrderNumbers, FailedSearchIsAnErrorAndMissingUseCaseIsNotUnique)
{
    Y_Error error;
    // Without a workspace the search cannot run. That counts as not unique and leaves its own key,
    // so a failure is not taken for a free number.
    EXPECT_FALSE(Validieren::IsUniqueFAuftragNr(nullptr, "FA000001", Y_ID(0), &error));
    EXPECT_TRUE(error.ContainsKey(Validieren::KeySearchFailed));

    // From here on the overload without a workspace finds no use case to ask: it answers false
    // and, unlike the failed search, adds no message.
    ASSERT_TRUE(YGetUcServer()->UnRegisterUseCase(Validieren::StaticClassName()));
    error.RemoveAll();
    EXPECT_FALSE(Validieren::IsUniqueFAuftragNr("FA000001", Y_ID(0), &error));
    EXPECT_TRUE(error.IsEmpty());
    // Without a way to check candidates the search fails instead of handing out a number.
    auto* uc = UseCase<Y_Uc_DorvNummernkreis>();
    ASSERT_NE(uc, nullptr);
    EXPECT_TRUE(uc->ReturnOrGenerateNextNr(Y_AtFAuftragArt::AVFertigung()).IsEmpty());
    EXPECT_TRUE(errors.sink.HasKey("YCS_ERR_NKREIS_PRUEFUNG"));
}

TEST_F(OrderNumbers, CheckInsideTheStoringTransactionSeesTheNumberJustStored)
{
    ASSERT_TRUE(m_ws.BeginTransaction({}));
    const Y_ID first = StoreOrder("FA000300");
    // A second order of the same unit of work checked before its insert, in the same transaction.
    Y_Error error;
    // The workspace is passed in so the check runs within the open transaction and sees the order
    // that is not committed yet.
    EXPECT_FALSE(Validieren::IsUniqueFAuftragNr(&m_ws, "FA000300", Y_YidFactory::GetNewYid(), &error));
    EXPECT_TRUE(Validieren::IsUniqueFAuftragNr(&m_ws, "FA000300", first, &error));
    // Fetched before the roll-back, while the workspace still knows the object; the temporary
    // order only carries the id to look for.
    auto* inserted = m_ws.Find(std::make_unique<Y_DorvFertigungsAuftrag>(first).get());
    ASSERT_TRUE(m_ws.RollbackTransaction());
    delete inserted;   // given back by the roll-back
    // The roll-back took the stored row with it, so the number is free again even with no order
    // excluded.
    EXPECT_TRUE(Validieren::IsUniqueFAuftragNr(&m_ws, "FA000300", Y_ID(0), nullptr));
}

}  // namespace

namespace {

// Two workstations (own connections to the same database) store orders whose numbers they pick
// from the same sequence. Checking each number inside the storing transaction keeps every number
// to one order, although both try every number.
TEST_F(OrderNumbers, TwoWorkstationsCheckingInsideTheStoringTransactionNeverShareANumber)
{
    constexpr int kNumbers = 40;
    const Y_LStringW path = m_dir.Database("dorv.db");
    std::atomic<int> stored{0};
    // Both connections are opened and the ids drawn beforehand: in one process the id source is
    // the connection opened last, which a thread must not wait for while it holds the write lock.
    Y_DataBase dbs[2];
    std::vector<Y_ID> ids[2];
    for (int w = 0; w < 2; ++w) {
        ASSERT_TRUE(dbs[w].Open(path));
        // These connections are opened directly, not through the component, so each needs the
        // table definitions registered before a workspace uses it.
        for (const Y_DataContainerDef* def : Y_Uc_Dorv::GetOwnedTableDefinitions())
            dbs[w].RegisterDataContainerDef(def);
    }
    for (auto& list : ids)
        for (int n = 0; n < kNumbers; ++n) list.push_back(Y_YidFactory::GetNewYid());
    // Each thread works with its own connection, workspace and id list, chosen by w; the counter
    // of stored orders is the one thing both write, hence the atomic.
    auto workstation = [&](int w) {
        Y_DataBase& db = dbs[w];
        Y_WorkSpace ws(&db);
        for (int n = 1; n <= kNumbers; ++n) {
            char number[16];
            std::snprintf(number, sizeof number, "FA%06d", n);
            if (!ws.BeginTransaction({})) continue;
            Y_Error error;
            // The search comes after BeginTransaction: checked before it, a number could be taken
            // by the other workstation between check and insert. A failed search is not Frei
            // either and gives the number up.
            if (Validieren::SearchFAuftragNr(&ws, number, Y_ID(0), error) != Y_NKreisBelegung::Frei) {
                ws.RollbackTransaction();
                continue;
            }
            // Numbers run from 1 and the list from 0, so number 1 uses the first id; ids of
            // skipped numbers stay unused.
            auto* auftrag = new Y_DorvFertigungsAuftrag(ids[w][static_cast<std::size_t>(n - 1)], &ws);
            Fill(*auftrag);
            auftrag->SetFAuftragNr(number);
            if (!ws.InsertObject(auftrag)) {
                ws.RollbackTransaction();
                // A refused insert leaves the order with the caller, who has to delete it.
                delete auftrag;
                continue;
            }
            // Counted only after the commit, since until then the order can still be lost.
            if (ws.CommitTransaction()) ++stored;
        }
    };
    std::thread first(workstation, 0), second(workstation, 1);
    first.join();
    second.join();

    // Both threads try all 40 numbers, so exactly 40 stored orders means none was stored twice and
    // none was left out by both.
    EXPECT_EQ(stored.load(), kNumbers);
    // Asks the table itself for numbers held by more than one order, so the result does not rest
    // on the threads' own count.
    auto rows = m_ws.DynamicSQLFind("SELECT FAX_AUFTRAGNR, COUNT(*) AS N FROM FERTIGUNGSAUFTRAG "
                                    "GROUP BY FAX_AUFTRAGNR HAVING COUNT(*) > 1", 10);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->GetAnzahl(), 0);
}

}  // namespace
