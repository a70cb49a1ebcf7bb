/*
 * Tests the manager that destroys singletons by module, and the slot that builds one on first use.
 * A singleton is registered with a release callback, a module name and its address; releasing a
 * module or everything runs the callbacks, newest first. The thread tests start eight threads at a
 * barrier to provoke the race for the first build. Counts are compared exactly, so the fixture has
 * to empty the manager before a test begins.
 */
#include <atomic>
#include <barrier>
#include <thread>

#include <gtest/gtest.h>

#include "YAF32U.h"

namespace {

std::vector<std::string> g_calls;

// Logs its letter and how it was called: "+" when the manager releases it, "-" otherwise.
void ReleaseA(bool byManager) { g_calls.push_back(std::string("A") + (byManager ? "+" : "-")); }
void ReleaseB(bool byManager) { g_calls.push_back(std::string("B") + (byManager ? "+" : "-")); }
void ReleaseC(bool byManager) { g_calls.push_back(std::string("C") + (byManager ? "+" : "-")); }

// Only the addresses matter; they serve as the identities of three singletons.
int a, b, c;

class SingletonManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Y_SingletonManager::ReleaseAll();
        g_calls.clear();
    }
    void TearDown() override { Y_SingletonManager::ReleaseAll(); }
};

TEST_F(SingletonManagerTest, ModuleReleaseRunsNewestFirstWithFlagSet)
{
    ASSERT_TRUE(Y_SingletonManager::RegisterSingleton(&ReleaseA, "dorv_bp", &a, nullptr));
    ASSERT_TRUE(Y_SingletonManager::RegisterSingleton(&ReleaseB, "other", &b, nullptr));
    ASSERT_TRUE(Y_SingletonManager::RegisterSingleton(&ReleaseC, "DORV_BP", &c, nullptr));
    EXPECT_FALSE(Y_SingletonManager::RegisterSingleton(&ReleaseA, "dorv_bp", &a, nullptr));   // once only
    EXPECT_FALSE(Y_SingletonManager::RegisterSingleton(nullptr, "dorv_bp", &a, nullptr));

    EXPECT_EQ(Y_SingletonManager::ReleaseModule("dorv_bp"), 2);
    // C was registered after A and so goes first, and "DORV_BP" counts as the same module as
    // "dorv_bp". B belongs to another module and stays.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C+", "A+"}));
    EXPECT_TRUE(Y_SingletonManager::IsRegistered(&b));
    EXPECT_EQ(Y_SingletonManager::ReleaseModule("dorv_bp"), 0);

    EXPECT_TRUE(Y_SingletonManager::UnRegisterSingleton(&ReleaseB, "other", &b));
    EXPECT_FALSE(Y_SingletonManager::UnRegisterSingleton(&ReleaseB, "other", &b));
    EXPECT_EQ(Y_SingletonManager::ReleaseAll(), 0);
    // Unregistering B removed it without running its callback, so the log still has the two
    // entries from the module release.
    EXPECT_EQ(g_calls.size(), 2u);
}

// Counts constructions and destructions; atomic because a faulty slot could build from several
// threads at once.
struct Counted {
    static inline std::atomic<int> built{0};
    static inline std::atomic<int> destroyed{0};
    Counted() { ++built; }
    ~Counted() { ++destroyed; }
};

// Declared ahead because slot and callback need each other: the slot stores the function's
// address, and the function releases the slot.
void ReleaseCounted(bool byManager);
// constinit demands initialisation at compile time, so the slot is usable whatever order other
// static objects are constructed in.
constinit Y_SingletonSlot<Counted> s_counted(&ReleaseCounted, "dorv_bp");
void ReleaseCounted(bool byManager) { s_counted.Release(byManager); }

TEST_F(SingletonManagerTest, SlotBuildsOnceForEightThreadsAndIsReleasedAtShutdown)
{
    constexpr int threads = 8;
    // Repeated both to give the race more chances and to show that a released slot can build
    // again.
    for (int round = 0; round < 20; ++round) {
        Counted::built = 0;
        Counted::destroyed = 0;
        std::barrier start(threads);
        std::vector<Counted*> seen(threads);
        std::vector<std::thread> pool;
        for (int i = 0; i < threads; ++i)
            pool.emplace_back([&, i] {
                start.arrive_and_wait();
                // Each thread writes only its own element, so the vector needs no lock; the joins
                // make the results visible here.
                seen[static_cast<std::size_t>(i)] = s_counted.Get();
            });
        for (auto& t : pool) t.join();
        EXPECT_EQ(Counted::built.load(), 1);
        for (Counted* p : seen) EXPECT_EQ(p, seen[0]);
        EXPECT_EQ(Y_SingletonManager::GetCount("dorv_bp"), 1);

        EXPECT_EQ(Y_SingletonManager::ReleaseAll(), 1);
        EXPECT_EQ(Counted::destroyed.load(), 1);
        // Peek looks without building, whereas Get would create a new object at this point.
        EXPECT_EQ(s_counted.Peek(), nullptr);
    }
}

TEST_F(SingletonManagerTest, FrameworkSingletonsAreBuiltOnceAcrossThreads)
{
    constexpr int threads = 8;
    std::barrier start(threads);
    std::vector<std::array<const void*, 4>> seen(threads);
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back([&, i] {
            start.arrive_and_wait();
            seen[static_cast<std::size_t>(i)] = {YGetResource(), YGetUcServer(), YGetSettings(),
                                                 Y_DynamicForeignServiceRegistry::GetInstance()};
        });
    for (auto& t : pool) t.join();
    for (const auto& s : seen) EXPECT_EQ(s, seen[0]);
    for (const void* p : seen[0]) EXPECT_TRUE(Y_SingletonManager::IsRegistered(p));
    // SetUp left nothing registered, so the four objects fetched above are exactly what the module
    // holds.
    EXPECT_EQ(Y_SingletonManager::ReleaseModule("YAF32U"), 4);
    EXPECT_NE(YGetSettings(), nullptr);   // the next use builds a new one
}

}  // namespace
