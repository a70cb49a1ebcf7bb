/*
 * Tests the use case server, the notice lists between use cases, table locking and the model's
 * messages to its views. The server keeps factories by class name and creates an instance on the
 * first request; a request may name a separate instance after a bar, as in "Y_Uc_Test|Neu". The
 * test use case records its creation, starts, notices and destruction in counters and lists, some
 * of them global, so the fixture clears those before a test. Instances owned by the server die
 * when the singletons are released, which the destruction order test relies on.
 */
#include <atomic>
#include <barrier>
#include <thread>

#include <gtest/gtest.h>

#include "YAF32U.h"
#include "support/TestSupport.h"
#include "ydi/YDataBase.h"

namespace {

// An invented address that must never be dereferenced. It has to be non-null, because a use case
// without a work space is invalid and does not start.
IWorkSpace* const kWorkSpace = reinterpret_cast<IWorkSpace*>(0x1000);   // only passed through

std::vector<std::string> g_events;

// Use case that records what happens to it. The creation counter is atomic because one test
// creates instances from several threads.
class Y_Uc_Test : public Y_Uc_Basis {
    Y_DECLARE_USECASE(Y_Uc_Test)
public:
    static inline std::atomic<int> created{0};
    explicit Y_Uc_Test(IWorkSpace* ws) : Y_Uc_Basis(ws) { ++created; }
    ~Y_Uc_Test() override { g_events.push_back("destroy " + m_name); }
    static Y_Uc_Basis* Create(IWorkSpace* ws) { return new Y_Uc_Test(ws); }

    bool Start() override
    {
        // Counted before the base class decides, so a refused start is counted too.
        ++starts;
        return Y_Uc_Basis::Start();
    }
    void Update(Y_Uc_Basis* sender, const Y_UcMsg& msg) override
    {
        received.push_back(msg.GetKey().str());
        senders.push_back(sender);
        // Runs after the notice is recorded, so a test can change the notifier lists in the middle
        // of a delivery.
        if (onUpdate) onUpdate();
    }

    std::string m_name;
    int starts = 0;
    std::vector<std::string> received;
    std::vector<Y_Uc_Basis*> senders;
    std::function<void()> onUpdate;
};

class UseCaseServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The release must come before the clearing: instances left in the server would log their
        // destruction into g_events.
        Y_SingletonManager::ReleaseAll();
        g_events.clear();
        Y_Uc_Test::created = 0;
    }
    void TearDown() override { Y_SingletonManager::ReleaseAll(); }
};

TEST_F(UseCaseServerTest, FirstRequestCreatesAndLaterRequestsFindTheSame)
{
    Y_UcServer* server = YGetUcServer();
    EXPECT_EQ(server->GetUseCase("Y_Uc_Test"), nullptr);   // not registered
    ASSERT_TRUE(server->RegisterUseCase(Y_Uc_Test::GetClassNameW(), &Y_Uc_Test::Create, kWorkSpace));
    EXPECT_FALSE(server->RegisterUseCase("y_uc_test", &Y_Uc_Test::Create, nullptr));   // first stays
    // FindUseCase only looks, while GetUseCase creates; the counter below confirms that
    // registering creates nothing either.
    EXPECT_EQ(server->FindUseCase("Y_Uc_Test"), nullptr);
    EXPECT_EQ(Y_Uc_Test::created.load(), 0);

    Y_Uc_Basis* first = server->GetUseCase("Y_Uc_Test");
    ASSERT_NE(first, nullptr);
    // The refused second registration passed a null work space, so this also shows that the first
    // one was kept.
    EXPECT_EQ(first->GetWorkSpace(), kWorkSpace);
    // The server starts a use case when it creates it, and the later requests below return it
    // without needing a start of their own.
    EXPECT_EQ(dynamic_cast<Y_Uc_Test*>(first)->starts, 1);
    EXPECT_EQ(server->GetUseCase("Y_UC_TEST"), first);
    EXPECT_EQ(server->GetUseCase("y_uc_test"), first);

    Y_Uc_Basis* neu = server->GetUseCase("Y_Uc_Test|Neu");
    ASSERT_NE(neu, nullptr);
    EXPECT_NE(neu, first);
    EXPECT_EQ(server->GetUseCase("y_uc_test|NEU"), neu);
    // Nothing after the bar means the unnamed instance, the same as a request without a bar.
    EXPECT_EQ(server->GetUseCase("Y_Uc_Test|"), first);
    EXPECT_NE(server->GetUseCase("Y_Uc_Test|Andere"), neu);
    // The three are the unnamed instance, "Neu" and "Andere"; the other requests found one of
    // these.
    EXPECT_EQ(Y_Uc_Test::created.load(), 3);

    EXPECT_EQ(server->GetUseCase("Y_Uc_Unbekannt"), nullptr);
    EXPECT_EQ(server->GetUseCase("Y_Uc_Unbekannt|Neu"), nullptr);
    EXPECT_EQ(server->GetUseCase(""), nullptr);
    EXPECT_FALSE(server->RegisterUseCase("Y_Uc_X", nullptr, kWorkSpace));
}

TEST_F(UseCaseServerTest, UseCasesAreDestroyedNewestFirst)
{
    Y_UcServer* server = YGetUcServer();
    // Builds a factory that gives its instance a name for the destruction log. The name is
    // captured as a pointer, which is fine for the string literals used here.
    auto named = [](const char* name) {
        return [name](IWorkSpace* ws) {
            auto* uc = new Y_Uc_Test(ws);
            uc->m_name = name;
            return uc;
        };
    };
    server->RegisterUseCase("A", named("a"), nullptr);
    server->RegisterUseCase("B", named("b"), nullptr);
    auto root = std::make_unique<Y_Uc_Test>(kWorkSpace);
    root->m_name = "root";
    ASSERT_TRUE(server->AddUseCase("Y_Uc_Root", std::move(root)));
    // B is requested before A, against the order of registration, so the expected result can only
    // come from the order of creation.
    server->GetUseCase("B");
    server->GetUseCase("A");
    // Lists registered factories only; the root was handed over as a finished object and does not
    // appear.
    EXPECT_EQ(server->GetRegisteredNames(), (Y_String_Array{"A", "B"}));

    Y_SingletonManager::ReleaseAll();
    // Created as root, b, a and therefore destroyed as a, b, root.
    EXPECT_EQ(g_events, (std::vector<std::string>{"destroy a", "destroy b", "destroy root"}));
    EXPECT_EQ(YGetUcServer()->GetInstanceCount(), 0);
}

TEST_F(UseCaseServerTest, ConcurrentFirstRequestsCreateOneUseCase)
{
    YGetUcServer()->RegisterUseCase("Y_Uc_Test", &Y_Uc_Test::Create, kWorkSpace);
    constexpr int threads = 8;
    std::barrier start(threads);
    std::vector<Y_Uc_Basis*> seen(threads);
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back([&, i] {
            start.arrive_and_wait();
            // Odd threads ask for the unnamed instance and even ones for "Zwei", so four threads
            // race for each of the two.
            seen[static_cast<std::size_t>(i)] = YGetUcServer()->GetUseCase(i % 2 ? "Y_Uc_Test" : "Y_Uc_Test|Zwei");
        });
    for (auto& t : pool) t.join();
    EXPECT_EQ(Y_Uc_Test::created.load(), 2);
    // Threads 0 and 1 are the references for their groups: thread 5, for example, must have seen
    // the same object as thread 1.
    for (int i = 2; i < threads; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], seen[static_cast<std::size_t>(i % 2)]);
}

TEST_F(UseCaseServerTest, NotifiersReceiveNoticesAndLeaveNoDanglingEntries)
{
    Y_Uc_Test settings(kWorkSpace), caller1(kWorkSpace), caller2(kWorkSpace);
    EXPECT_TRUE(settings.AddToNotifierList(&caller1));
    EXPECT_FALSE(settings.AddToNotifierList(&caller1));
    EXPECT_FALSE(settings.AddToNotifierList(nullptr));
    settings.AddToNotifierList(&caller2);
    // The link is recorded on both sides: settings lists caller1 as a notifier, caller1 lists
    // settings as a server. It does not hold the other way round.
    EXPECT_TRUE(caller1.IsInServerList(&settings));
    EXPECT_FALSE(settings.IsInServerList(&caller1));

    settings.InformNotifiers(Y_UcMsg("aFAufteilEinstellungenChanged"));
    EXPECT_EQ(caller1.received, (std::vector<std::string>{"aFAufteilEinstellungenChanged"}));
    EXPECT_EQ(caller2.senders, (std::vector<Y_Uc_Basis*>{&settings}));

    // A notifier that leaves while a notice is delivered is not called any more.
    caller1.onUpdate = [&] { settings.RemoveFromNotifierList(&caller2); };
    // Depends on notifiers being served in the order they were added: caller1 gets the notice
    // first and removes caller2, which therefore stays at one notice.
    settings.InformNotifiers(Y_UcMsg("second"));
    EXPECT_EQ(caller1.received.size(), 2u);
    EXPECT_EQ(caller2.received.size(), 1u);
    caller1.onUpdate = nullptr;

    {
        // Has a link in both directions, as a notifier of settings and as a server of caller1, so
        // its destructor must clear two lists.
        Y_Uc_Test shortLived(kWorkSpace);
        settings.AddToNotifierList(&shortLived);
        shortLived.AddToNotifierList(&caller1);
        // caller1 and shortLived; caller2 was removed during the second notice.
        EXPECT_EQ(settings.GetNotifierCount(), 2);
    }
    EXPECT_EQ(settings.GetNotifierCount(), 1);
    EXPECT_FALSE(caller1.IsInServerList(nullptr));
    settings.InformNotifiers(Y_UcMsg("third"));   // nothing destroyed is called
    EXPECT_EQ(caller1.received.size(), 3u);
}

TEST_F(UseCaseServerTest, BaseHooksAndValidity)
{
    Y_Uc_Test uc(nullptr);
    EXPECT_TRUE(uc.IsInValid());
    // Without a work space the use case is invalid, and the base class refuses to start it.
    EXPECT_FALSE(uc.Start());
    EXPECT_EQ(uc.GetUseCaseName(), "Y_Uc_Test");
    EXPECT_EQ(uc.LowerClassName(), "y_uc_test");
    EXPECT_EQ(uc.GetErrorHandler(), YGetActiveErrorHandler());
    EXPECT_EQ(uc.Clone(), nullptr);
    EXPECT_FALSE(Y_Uc_Test(kWorkSpace).IsInValid());
}

TEST_F(UseCaseServerTest, TableLockIsForwardedAndARefusalIsReported)
{
    Y_Uc_Test uc(kWorkSpace);
    Y_RecordingErrorHandler sink;
    // Reported errors now go to the local sink; the previous one is kept so that it can be put
    // back before this sink is destroyed.
    IErrorHandler* old = YGetActiveErrorHandler()->SetSink(&sink);

    // Without a database nothing can be locked: the use case says so.
    EXPECT_FALSE(uc.LockTable("DorvEinstellungen", "DORV_STAMMDATEN"));
    ASSERT_EQ(sink.Errors().size(), 1u);
    EXPECT_TRUE(sink.HasKey("YAF_ERR_TABLELOCKED"));
    // The report carries the lock error and, within the same entry, the reason from the database
    // layer.
    EXPECT_TRUE(sink.Errors()[0].ContainsKey("YDI_ERR_NO_DATABASE"));

    TempDir dir;
    {
        Y_DataBase db;
        ASSERT_TRUE(db.Open(dir.File("locks.db")));
        EXPECT_TRUE(uc.LockTable("DorvEinstellungen", "DORV_STAMMDATEN"));
        // The owner is asked for through a separately created lock object, so a lock is identified
        // by its two names and not by the object.
        EXPECT_FALSE(YGetLockCtrl()->GetLockOwner(*YGetLockFactory()->CreateTableLock("DorvEinstellungen", "DORV_STAMMDATEN")).IsEmpty());
        EXPECT_TRUE(uc.UnLockTable("DorvEinstellungen", "DORV_STAMMDATEN"));
        EXPECT_TRUE(YGetLockCtrl()->GetLockOwner(*YGetLockFactory()->CreateTableLock("DorvEinstellungen", "DORV_STAMMDATEN")).IsEmpty());
        EXPECT_FALSE(uc.LockTable("", "DORV_STAMMDATEN"));
    }
    YGetActiveErrorHandler()->SetSink(old);
    // Still only the refusal from before the database was opened: the empty name is rejected by
    // the return value alone, without a report.
    EXPECT_EQ(sink.Errors().size(), 1u);
}

// View that keeps the received message keys in order, and the last sender.
class RecordingView : public Y_Observer {
public:
    void OnModelMsg(Y_Observable* sender, const IMvcMsg& msg) override
    {
        keys.push_back(msg.GetKey().str());
        from = sender;
    }
    std::vector<std::string> keys;
    Y_Observable* from = nullptr;
};

TEST_F(UseCaseServerTest, ModelSendsRefreshNoticesToItsViews)
{
    Y_Uc_Test uc(kWorkSpace);
    Y_Model_Basis model(&uc);
    RecordingView view1, view2;
    EXPECT_TRUE(model.AddObserver(&view1));
    EXPECT_FALSE(model.AddObserver(&view1));
    model.AddObserver(&view2);
    EXPECT_EQ(model.GetUseCase(), &uc);

    EXPECT_FALSE(model.HasChanged());
    // Sets the changed flag and also sends the message to the views at once.
    model.SetChanged(IMvcMsg("REFRESH_TREELISTE"));
    EXPECT_TRUE(model.HasChanged());
    model.RemoveObserver(&view2);
    model.SendMsg("YI_REFRESH_PATTERN_DATA");
    model.ClearChanged();
    EXPECT_FALSE(model.HasChanged());

    // view2 was removed before the second message and has only the first. Clearing the flag sends
    // nothing, so view1 stays at two.
    EXPECT_EQ(view1.keys, (std::vector<std::string>{"REFRESH_TREELISTE", "YI_REFRESH_PATTERN_DATA"}));
    EXPECT_EQ(view2.keys, (std::vector<std::string>{"REFRESH_TREELISTE"}));
    EXPECT_EQ(view1.from, &model);
}

}  // namespace
