// The document and order trees: items fill the tree pattern the way the selection window chooses
// them (the chosen item first, then its ancestors), and the statement lists the documents of a
// status, and the orders of a status, calendar week (across New Year) or day of production start.
#include "PatternsFixture.h"
#include "Dorv/patterns/YDorvBelegTreeItem.h"
#include "Dorv/patterns/YDorvFAuftragTreeItem.h"

namespace {

// Looks the text up in the resources, so the tree tests compare items with the text of the same
// key and not with a fixed wording.
Y_LStringW Text(const char* key) { return YGetResource()->GetText(key); }

// What the window does when the user chooses the item of an id; false when it runs no query.
template <class Item, class List, class Pattern>
bool Choose(List& list, const Y_ID& id, Pattern& pattern)
{
    // Reset turns the pattern back into a node without a status and lets the next range count, so
    // nothing of an earlier choice reaches this one.
    pattern.Reset();
    Y_TListIterator<Item, List> it(list);
    for (Item* item = it.First(); item; item = it.Next()) {
        // The first item with the id is taken, so ids must be unique within a tree.
        if (item->GetYid() != id) continue;
        item->FillSearchPattern(pattern);
        // Only the chosen item is asked whether it is a node. A day therefore still runs its query
        // although the production-start group among its ancestors is a node.
        if (!item->IstTreeItemKnoten()) pattern.SetKnoten(false);
        // The walk goes up to the root, whose parent position is null. Since the first range set
        // after a reset holds, the order matters: for the item of 5 January the day sets that one
        // date, the week above it then can't widen it to 4 to 10 January, and the status item adds
        // its status.
        for (Y_TListPos up = list.GetParentPos(it.GetPos()); !up.IsNull(); up = list.GetParentPos(up))
            list.GetAt(up)->FillSearchPattern(pattern);
        return !pattern.IstKnoten();
    }
    // An unknown id fails the test here. The false that follows looks to the caller like the
    // answer for a node.
    ADD_FAILURE() << "no item " << id.ToString().str();
    return false;
}

// ---- document tree ----

class BelegTreeTest : public PatternsDb {
protected:
    void SetUp() override
    {
        PatternsDb::SetUp();
        int n = 0;
        // The numbers follow the order of this list: B-1 is Verfuegbar, B-2 and B-3 are Fertig,
        // B-4 is TeilFertig. Fertig stands twice so that one item has more than one document to
        // list, and no document is in production, so one item lists nothing.
        for (const char* key : {Y_AtDorvBelegStatus::KeyVerfuegbar, Y_AtDorvBelegStatus::KeyFertig, Y_AtDorvBelegStatus::KeyFertig,
                                Y_AtDorvBelegStatus::KeyTeilFertig})
            Insert<Y_DorvFertigungsBeleg>([&](Y_DorvFertigungsBeleg& b) {
                b.SetBelegNr("B-" + Y_LStringW::FromInt(++n));
                b.SetFBelegStatus(Y_AtDorvBelegStatus(Y_LStringW(key)));
            });
        Y_TListPos root, pos;
        ASSERT_TRUE(m_tree.AddRoot(root, new Y_DorvBelegRootTreeItem(Y_ID(1))));
        Y_String_Array keys;
        ASSERT_TRUE(Y_AtDorvBelegStatus().GetEnumValues(keys));
        long long id = 10;
        // Ids count up from 10 in the order GetEnumValues returns the keys, so the ids used in the
        // test below depend on that order. Every item hangs directly below the root; pos only
        // receives the new position.
        for (const Y_LStringW& key : keys) ASSERT_TRUE(m_tree.AddChild(pos, root, new Y_DorvBelegStatusTreeItem(Y_ID(id++), key, false, false)));
        // Drops whatever setting up has reported, so that a test's check for an empty error list
        // covers its own steps alone.
        m_errors.sink.Clear();
    }
    Rows Chosen(const Y_ID& id)
    {
        Y_DorvBelegTreePattern p(&m_db);
        // The item type has to be named because it appears in no parameter of Choose; the list and
        // pattern types are deduced. The result "<node>" keeps "no query was run" apart from an
        // empty result and from the "<refused>" of Find.
        if (!Choose<Y_DorvBelegTreeItem>(m_tree, id, p)) return {"<node>"};
        return Find<Y_DorvFertigungsBeleg>(p, &BelegNrOf);
    }
    Y_TreeList<Y_DorvBelegTreeItem> m_tree;
};

TEST_F(BelegTreeTest, StatusItemsListTheirDocuments)
{
    EXPECT_EQ(m_tree.Anzahl(), 5);
    EXPECT_EQ(m_tree.ChildCount(m_tree.GetRootPos()), 4);
    EXPECT_EQ(Chosen(Y_ID(1)), Rows{"<node>"});
    EXPECT_EQ(Chosen(Y_ID(10)), Rows{"B-1"});
    EXPECT_EQ(Chosen(Y_ID(13)), (Rows{"B-2", "B-3"}));   // the fourth value is Fertig
    EXPECT_EQ(Chosen(Y_ID(11)), Rows{});                  // in production: none

    // Puts the list's own cursor back before the first item: the next pNext yields the root and
    // the one after it the first status item, whose parent is then asked for.
    m_tree.Reset();
    auto* root = m_tree.pNext();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetTreeText(), Text("DORV_ROOTITEM_BELEG"));
    EXPECT_TRUE(root->IstTreeItemKnoten() && root->IsSystemItem());
    auto* first = dynamic_cast<Y_DorvBelegStatusTreeItem*>(m_tree.pNext());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTreeText(), Text(Y_AtDorvBelegStatus::KeyVerfuegbar));
    EXPECT_EQ(m_tree.pParent(), root);
    EXPECT_TRUE(m_errors.sink.Errors().empty());
}

TEST_F(BelegTreeTest, PatternConditionArchiveAndNames)
{
    Y_DorvBelegTreePattern p(&m_db);
    EXPECT_TRUE(p.IstKnoten());
    Y_LStringW condition = "untouched";
    EXPECT_FALSE(p.CreateWhereForColumn(condition, "FAB_IFBELEGSTATUS"));
    p.SetBelegStatus(Y_AtDorvBelegStatus::KeyFertig);
    EXPECT_TRUE(p.CreateWhereForColumn(condition, "FAB_IFBELEGSTATUS"));
    // The pattern holds the status by its key, but the condition compares the column with the
    // stored value, here '9'.
    EXPECT_EQ(condition, "FAB_IFBELEGSTATUS = '9'");
    // Set again so that the check after the next two calls shows that a refused column leaves the
    // text alone. The first of them differs from the accepted name only in case, so column names
    // are matched exactly.
    condition = "untouched";
    EXPECT_FALSE(p.CreateWhereForColumn(condition, "fab_ifbelegstatus"));
    EXPECT_FALSE(p.CreateWhereForColumn(condition, "FAB_BELEGNR"));
    EXPECT_EQ(condition, "untouched");

    // Root fills nothing; Reset keeps the sort.
    p.SetSortByBelegNr(false);
    Y_DorvBelegRootTreeItem root(Y_ID(1));
    root.FillSearchPattern(p);
    EXPECT_TRUE(p.GetBelegStatus() == X_String(Y_AtDorvBelegStatus::KeyFertig));
    // A reset pattern is a node, so only the value false can show that CopyFrom carries the mark
    // over.
    p.SetKnoten(false);
    Y_DorvBelegTreePattern copy(&m_db);
    ASSERT_TRUE(copy.CopyFrom(&p));
    EXPECT_FALSE(copy.IstKnoten());
    EXPECT_TRUE(copy.GetBelegStatus() == p.GetBelegStatus());
    // GetArchiveSize must agree with the bytes StoreToArchive really writes; a field added to one
    // has to be added to the other.
    EXPECT_EQ(static_cast<int>(Bytes(p).size()), p.GetArchiveSize());
    p.Reset();
    EXPECT_TRUE(p.IstKnoten() && p.GetBelegStatus().IsNull());
    EXPECT_EQ(p.GetSortedColumn(), "FAB_BELEGNR");
    // The copy still holds Fertig from the first CopyFrom, so this shows that a null status
    // overwrites one that is set.
    ASSERT_TRUE(copy.CopyFrom(&p));
    EXPECT_TRUE(copy.GetBelegStatus().IsNull());

    EXPECT_EQ(p.ClassName(), "ISqlSearchPattern");
    EXPECT_EQ(p.GetClassname(), "Y_DorvBelegTreePattern");

    // A key that is no status refuses the statement rather than listing every document.
    p.SetBelegStatus("NO_STATUS");
    p.SetKnoten(false);
    EXPECT_EQ(Find<Y_DorvFertigungsBeleg>(p, &BelegNrOf), Rows{"<refused>"});

    std::vector<std::uint8_t> bytes = Bytes(copy);
    // The qualified call gives the size of the base class's part alone, which is the index of the
    // first byte the tree pattern adds after it. With 2 in that place, loading reports an
    // unsupported archive version.
    bytes[static_cast<std::size_t>(copy.ISqlSearchPattern::GetArchiveSize())] = 2;
    Y_Archive ar(bytes);
    copy.LoadFromArchive(ar);
    EXPECT_TRUE(m_errors.sink.HasKey("YRL_ERR_ARCHIVE_VERSION"));
}

// Counts its destructions, to see that the list deletes what it holds.
int g_deleted = 0;
struct CountedItem : Y_DorvBelegRootTreeItem {
    using Y_DorvBelegRootTreeItem::Y_DorvBelegRootTreeItem;
    // Runs when the list deletes the item through a pointer to its base type, which needs the
    // virtual destructor there.
    ~CountedItem() override { ++g_deleted; }
};

TEST(TreeListTest, TheListDeletesItsItems)
{
    // The counter is global, so it starts from zero here whatever ran before in the same process.
    g_deleted = 0;
    {
        Y_TreeList<Y_DorvBelegTreeItem> list;
        Y_TListPos root, a, b;
        ASSERT_TRUE(list.AddRoot(root, new CountedItem(Y_ID(1))));
        // What the list refuses stays its caller's.
        auto secondRoot = std::make_unique<CountedItem>(Y_ID(9));
        auto orphan = std::make_unique<CountedItem>(Y_ID(4));
        // The list gets only the raw pointer while the unique_ptr keeps ownership. If the list
        // kept a refused item, it would be deleted twice.
        EXPECT_FALSE(list.AddRoot(b, secondRoot.get()));
        ASSERT_TRUE(list.AddChild(a, root, new CountedItem(Y_ID(2))));
        ASSERT_TRUE(list.AddChild(b, a, new CountedItem(Y_ID(3))));
        // A null position is no parent, so the child is refused.
        EXPECT_FALSE(list.AddChild(b, Y_TListPos(), orphan.get()));
        EXPECT_TRUE(list.HasChilds(a));
        EXPECT_FALSE(list.HasChilds(b));
        // The list doesn't look into its items for a key or a text: the item has id 2, yet the key
        // is the default one and the text is empty.
        EXPECT_EQ(list.GetElementKey(list.GetAt(a)), Y_ID());
        EXPECT_TRUE(list.GetElementText(list.GetAt(a)).IsEmpty());
        // Deleting null does nothing; the count of 3 after RemoveAll includes nothing from this
        // call.
        list.DeleteElement(nullptr);
        list.RemoveAll();
        EXPECT_EQ(g_deleted, 3);
        EXPECT_EQ(list.Anzahl(), 0);
        EXPECT_EQ(list.pNext(), nullptr);
        // RemoveAll has also freed the place of the root, so a new root is accepted, where a
        // second one was refused before.
        ASSERT_TRUE(list.AddRoot(root, new CountedItem(Y_ID(5))));
    }
    // One more with the list, and the two refused ones with their owners.
    EXPECT_EQ(g_deleted, 6);
}

// ---- order tree ----

class FAuftragTreeTest : public PatternsDb {
protected:
    void SetUp() override
    {
        PatternsDb::SetUp();
        // The start dates lie on both sides of the week borders and of New Year. FA-1X and FA-1F
        // start on the same day and differ in status, so only the status of an ancestor can keep
        // them apart.
        Add("FA-52", Y_AtDorvAuftragStatus::Erfasst(), Y_Date(2026, 12, 22));
        Add("FA-53a", Y_AtDorvAuftragStatus::Erfasst(), Y_Date(2026, 12, 28));
        Add("FA-53b", Y_AtDorvAuftragStatus::Erfasst(), Y_Date(2027, 1, 3));   // Sunday of week 53
        Add("FA-1", Y_AtDorvAuftragStatus::Erfasst(), Y_Date(2027, 1, 4));
        Add("FA-1X", Y_AtDorvAuftragStatus::Erfasst(), Y_Date(2027, 1, 5));
        Add("FA-1F", Y_AtDorvAuftragStatus::Fertig(), Y_Date(2027, 1, 5));
        // Makes Tuesday, 5 January 2027 today before the items are built, so the item of that day
        // is marked whenever the test runs. TearDown of the fixture puts the system clock back.
        Y_RuntimeClock::SetFixedNow(Y_DateTime(Y_Date(2027, 1, 5), 9));
        // From a Monday to a Sunday, exactly three weeks: 21 December, 28 December and 4 January
        // are the Mondays.
        Build(Y_Date(2026, 12, 21), Y_Date(2027, 1, 10));
        m_errors.sink.Clear();
    }
    void Add(const char* nr, const Y_AtDorvAuftragStatus& status, const Y_Date& start)
    {
        Insert<Y_DorvFertigungsAuftrag>([&](Y_DorvFertigungsAuftrag& a) {
            a.SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
            a.SetFAuftragNr(nr);
            a.SetFAuftragStatus(status);
            a.SetDruckStatus(Y_AtDorvAuftragDruckStatus::Ohne());
            a.SetErfassungsDatum(Y_Date(2026, 12, 1));
            a.SetFertigungsBeginn(start);
        });
    }
    // Root, one item per status, below each the production-start item, its weeks and their days.
    // Ids: status s has 100*s; its week w (counted from 0) 100*s + 10*(w+1); day d of it + d + 1.
    void Build(const Y_Date& first, const Y_Date& last)
    {
        Y_TListPos root, status, start, week, day;
        ASSERT_TRUE(m_tree.AddRoot(root, new Y_DorvFAuftragRootTreeItem(Y_ID(1))));
        int s = 0;
        for (const char* key : {Y_AtDorvAuftragStatus::KeyErfasst, Y_AtDorvAuftragStatus::KeyFertig}) {
            ++s;
            ASSERT_TRUE(m_tree.AddChild(status, root, new Y_DorvFAuftragStatusTreeItem(Y_ID(100 * s), key, false, false)));
            ASSERT_TRUE(m_tree.AddChild(start, status, new Y_DorvFertigungsTreeItem(Y_ID(100 * s + 1), true, false)));
            int w = 0;
            // Starts at the Monday of the first date and adds whole weeks, so days before first or
            // after last get items too when the dates fall inside a week.
            for (Y_Date monday = first.GetMondayOfWeek(); monday <= last; monday = monday.AddDays(7), ++w) {
                // Day ids use the last digit from 1 to 7 and weeks the tens, so a status has room
                // for nine weeks; a tenth would get the id of the next status. Example: 127 is
                // status 1, second week, seventh day, which is 28 December plus 6 days, 3 January.
                const long long weekId = 100 * s + 10 * (w + 1);
                ASSERT_TRUE(m_tree.AddChild(week, start,
                                            new Y_DorvFertigungsKWTreeItem(Y_ID(weekId), monday.GetKW(), monday, monday.AddDays(6), false, false)));
                for (int d = 0; d < 7; ++d)
                    ASSERT_TRUE(m_tree.AddChild(day, week, new Y_DorvFertigungsTagTreeItem(Y_ID(weekId + d + 1), monday.AddDays(d))));
            }
        }
    }
    Rows Chosen(long long id)
    {
        Y_DorvFAuftragTreePattern p(&m_db);
        if (!Choose<Y_DorvFAuftragTreeItem>(m_tree, Y_ID(id), p)) return {"<node>"};
        return Find<Y_DorvFertigungsAuftrag>(p, &AuftragNrOf);
    }
    Y_DorvFAuftragTreeItem* Item(long long id)
    {
        // Goes through the tree with an iterator of its own. The result is null for an id Build
        // has not given, so tests that use it directly must keep to the scheme of Build.
        Y_DorvFAuftragTreeIterator it(m_tree);
        for (auto* item = it.First(); item; item = it.Next())
            if (item->GetYid() == Y_ID(id)) return item;
        return nullptr;
    }
    Y_TreeList<Y_DorvFAuftragTreeItem> m_tree;
};

TEST_F(FAuftragTreeTest, StatusWeekAndDayAcrossNewYear)
{
    // Weeks 52 and 53 of 2026, then week 1 of 2027.
    const Y_LStringW kw = Text("KW");
    EXPECT_EQ(Item(110)->GetTreeText(), "52. " + kw);
    EXPECT_EQ(Item(120)->GetTreeText(), "53. " + kw);
    EXPECT_EQ(Item(130)->GetTreeText(), "1. " + kw);
    EXPECT_EQ(Item(101)->GetTreeText(), Text("DORV_FERTIGUNGSBEGINN"));
    EXPECT_EQ(Item(1)->GetTreeText(), Text("DORV_ROOTITEM_FAUFTRAG"));
    EXPECT_EQ(Item(100)->GetTreeText(), Text(Y_AtDorvAuftragStatus::KeyErfasst));

    // Hides the Case template of the fixture inside this test: here a case is an item id and not a
    // function that fills a pattern.
    struct Case {
        const char* what;
        long long id;
        Rows rows;
    };
    // Ids 130 and 230 are the same week below different statuses, and 4 to 10 January alone would
    // match FA-1, FA-1X and FA-1F. The status filled in from the ancestor splits them. Id 125 is
    // the fifth day from 28 December, 1 January.
    const std::vector<Case> cases = {
        {"root", 1, {"<node>"}},
        {"production-start group", 101, {"<node>"}},
        {"status", 100, {"FA-1", "FA-1X", "FA-52", "FA-53a", "FA-53b"}},
        {"other status", 200, {"FA-1F"}},
        {"week 52", 110, {"FA-52"}},
        {"week 53 runs into January", 120, {"FA-53a", "FA-53b"}},
        {"week 1 of the new year", 130, {"FA-1", "FA-1X"}},
        {"week 1 below the other status", 230, {"FA-1F"}},
        {"a day inside week 1: that day only", 132, {"FA-1X"}},
        {"New Year's Day, nothing starts", 125, {}},
        {"the Sunday ending week 53", 127, {"FA-53b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Chosen(c.id), c.rows);
    }
    EXPECT_TRUE(m_errors.sink.Errors().empty());
}

TEST_F(FAuftragTreeTest, DayItemsAreNamedAndTodayIsMarked)
{
    // Third week of status 1, beginning on 4 January: 131 is that Monday and 132 the Tuesday.
    auto* today = dynamic_cast<Y_DorvFertigungsTagTreeItem*>(Item(132));
    auto* yesterday = dynamic_cast<Y_DorvFertigungsTagTreeItem*>(Item(131));
    ASSERT_TRUE(today && yesterday);
    EXPECT_EQ(today->GetTag(), Y_Date(2027, 1, 5));
    // Days are numbered from Sunday as 1, which makes Tuesday 3. The literal name checked next
    // makes sure that the item and GetNameOfDay are not merely wrong together.
    EXPECT_EQ(today->GetTreeText(), Y_Date::GetNameOfDay(3, false));   // a Tuesday
    EXPECT_EQ(today->GetTreeText(), "Dienstag");
    EXPECT_TRUE(today->IsSystemItem());
    EXPECT_FALSE(yesterday->IsSystemItem());
    EXPECT_FALSE(today->IstTreeItemKnoten() || yesterday->IstTreeItemKnoten());
    Y_DorvFertigungsKWTreeItem seven(Y_ID(7), 7, Y_Date(2027, 2, 15), Y_Date(2027, 2, 21), false, false);
    EXPECT_EQ(seven.GetTreeText(), "7. " + Text("KW"));
}

TEST_F(FAuftragTreeTest, TheFirstRangeAfterAResetHolds)
{
    Y_DorvFAuftragTreePattern p(&m_db);
    EXPECT_TRUE(p.IstKnoten());
    Y_LStringW condition;
    // Without a status and a range, neither column gets a condition, and the order number never
    // has one in this test.
    for (const char* column : {"FAX_IAUFTRAGSTATUS", "FAX_FERTIGUNGBEGINN", "FAX_AUFTRAGNR"}) EXPECT_FALSE(p.CreateWhereForColumn(condition, column));

    // The order in which Choose fills a pattern, the day before its week: both ends stay on 5
    // January.
    p.SetFertigungsTag(Y_Date(2027, 1, 5));
    p.SetFertigungsKW(Y_Date(2027, 1, 4), Y_Date(2027, 1, 10));
    EXPECT_EQ(p.GetFertigungsBeginnVon().Get(), Y_Date(2027, 1, 5));
    EXPECT_EQ(p.GetFertigungsBeginnBis().Get(), Y_Date(2027, 1, 5));
    // Only after a reset can a new range count. In the opposite order the week holds and the later
    // day doesn't narrow it.
    p.Reset();
    p.SetFertigungsKW(Y_Date(2027, 1, 4), Y_Date(2027, 1, 10));
    p.SetFertigungsTag(Y_Date(2027, 1, 5));
    EXPECT_EQ(p.GetFertigungsBeginnVon().Get(), Y_Date(2027, 1, 4));
    EXPECT_EQ(p.GetFertigungsBeginnBis().Get(), Y_Date(2027, 1, 10));

    // The status: the last one set counts.
    p.SetFAuftragStatus(Y_AtDorvAuftragStatus::KeyErfasst);
    p.SetFAuftragStatus(Y_AtDorvAuftragStatus::KeyFertig);
    ASSERT_TRUE(p.CreateWhereForColumn(condition, "FAX_IAUFTRAGSTATUS"));
    EXPECT_EQ(condition, "FAX_IAUFTRAGSTATUS = '9'");
    p.SetKnoten(false);
    // Status and range apply together: FA-1F is the only order that is Fertig, and its start on 5
    // January lies within 4 to 10 January.
    EXPECT_EQ(Find<Y_DorvFertigungsAuftrag>(p, &AuftragNrOf), Rows{"FA-1F"});

    // Copied into a reset pattern the range comes along, but is not active there.
    EXPECT_EQ(static_cast<int>(Bytes(p).size()), p.GetArchiveSize());
    Y_DorvFAuftragTreePattern copy(&m_db);
    ASSERT_TRUE(copy.CopyFrom(&p));
    EXPECT_EQ(copy.GetFertigungsBeginnVon().Get(), Y_Date(2027, 1, 4));
    EXPECT_FALSE(copy.IstKnoten());
    EXPECT_FALSE(copy.IsFertigungsBeginnAktiv());
    EXPECT_FALSE(copy.CreateWhereForColumn(condition, "FAX_FERTIGUNGBEGINN"));
    // The status alone already leads to FA-1F, so this result doesn't show whether the range
    // applied; the two checks before it do.
    EXPECT_EQ(Find<Y_DorvFertigungsAuftrag>(copy, &AuftragNrOf), Rows{"FA-1F"});

    EXPECT_EQ(p.ClassName(), "ISqlSearchPattern");
    EXPECT_EQ(p.GetClassname(), "Y_DorvFAuftragTreePattern");
    std::vector<std::uint8_t> bytes = Bytes(p);
    bytes[static_cast<std::size_t>(p.ISqlSearchPattern::GetArchiveSize())] = 2;
    Y_Archive ar(bytes);
    copy.LoadFromArchive(ar);
    EXPECT_TRUE(m_errors.sink.HasKey("YRL_ERR_ARCHIVE_VERSION"));
}

}  // namespace
