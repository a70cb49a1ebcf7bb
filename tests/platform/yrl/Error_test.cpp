/*
 * Tests Y_Error as an ordered list of keys and details, the active error handler that routes
 * reports, and Y_ErrorLog with its hints, warnings and errors. A report goes to the innermost
 * cookie of the calling thread; with no cookie it goes to the sink, at once or, while gathering,
 * when the outermost run is restored. The handler tests install a RecordingSink first, so whatever
 * reaches the sink can be counted.
 */
#include <gtest/gtest.h>

#include <thread>

#include "YRL32U.h"

namespace {

// Installs a recording sink for one test and puts the previous one back.
class RecordingSink {
public:
    // rec is declared before m_old and is therefore already constructed when its address is handed
    // over here. Swapping the two members would pass on an object that does not exist yet.
    RecordingSink() : m_old(YGetActiveErrorHandler()->SetSink(&rec)) {}
    // Runs before rec is destroyed, so the handler is never left with a dangling sink.
    ~RecordingSink() { YGetActiveErrorHandler()->SetSink(m_old); }
    Y_RecordingErrorHandler rec;
private:
    IErrorHandler* m_old;
};

Y_Error KeyError(const char* key)
{
    Y_Error e;
    e.AddTailErrKey(key);
    return e;
}

}   // namespace

TEST(Error, EntriesKeepOrderKindAndParameters)
{
    Y_Error e;
    e.AddTailErrKey("B_KEY", {"1", "zwei"});
    // Each head entry goes in front of all earlier ones, so the order becomes: first detail,
    // A_KEY, B_KEY, detail text.
    e.AddHeadErrKey("A_KEY");
    e.AddTailDetailError("detail text");
    e.AddHeadDetailError("first detail");
    ASSERT_EQ(e.GetCount(), 4);
    EXPECT_EQ(e.GetAt(0)->text, "first detail");
    EXPECT_EQ(e.GetAt(0)->kind, Y_ErrorEntry::Kind::Detail);
    EXPECT_EQ(e.GetFirstKey(), "A_KEY");
    EXPECT_TRUE(e.ContainsKey("b_key"));
    EXPECT_FALSE(e.ContainsKey("detail text"));   // details are no keys
    EXPECT_EQ(e.GetAt(4), nullptr);

    // Without resources a key shows itself with its parameters.
    EXPECT_EQ(e.ToText(), "first detail\nA_KEY\nB_KEY (1, zwei)\ndetail text");
    Y_Error::SetTextResolver([](const Y_LStringW& key, const std::vector<Y_LStringW>& params) {
        return key == "B_KEY" ? Y_LStringW("Auftrag ") + params[0] + " fehlt" : key;
    });
    EXPECT_EQ(e.ToText(), "first detail\nA_KEY\nAuftrag 1 fehlt\ndetail text");
    // The resolver is static and would otherwise change the texts of later tests.
    Y_Error::SetTextResolver(nullptr);

    // Appending itself doubles the list instead of running away.
    Y_Error self = KeyError("X");
    // One entry becomes two, then two become four. Walking the live list while adding to it would
    // never reach the end.
    self.AddTailError(self);
    self.AddHeadError(self);
    EXPECT_EQ(self.GetCount(), 4);

    Y_Error collect = Y_Error().MitSammelModus();
    EXPECT_TRUE(collect.IsSammelModus());
}

TEST(Error, HandleErrorsReportsOnceAndEmpties)
{
    RecordingSink sink;
    Y_Error none;
    // True means there was nothing to report, and the sink is not called.
    EXPECT_TRUE(none.HandleErrors());
    EXPECT_TRUE(sink.rec.Errors().empty());

    Y_Error e = KeyError("DORV_ERR_X");
    // False means errors were reported. The call also empties the list, so the repeat below
    // returns true and the sink still holds one error.
    EXPECT_FALSE(e.HandleErrors());
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_TRUE(e.HandleErrors());
    EXPECT_EQ(sink.rec.Errors().size(), 1u);
    EXPECT_TRUE(sink.rec.HasKey("dorv_err_x"));
}

TEST(ErrorHandlerCookie, NestedCookiesRedirectOnTheirThreadOnly)
{
    RecordingSink sink;
    // Declared outside the block so that both targets outlive the cookies writing into them.
    Y_Error outer, inner;
    {
        Y_ErrorHandlerCookie a(outer);
        YGetActiveErrorHandler()->ReportError(KeyError("TO_OUTER"));
        {
            Y_ErrorHandlerCookie b(inner);
            YGetActiveErrorHandler()->ReportError(KeyError("TO_INNER"));
            YGetActiveErrorHandler()->ReportText("a note");
            // Another thread has no cookie: its report goes to the sink.
            std::thread([] { YGetActiveErrorHandler()->ReportError(KeyError("FROM_THREAD")); }).join();
        }
        // The inner cookie is gone, so reports reach the outer one again.
        YGetActiveErrorHandler()->ReportError(KeyError("TO_OUTER_AGAIN"));
    }
    YGetActiveErrorHandler()->ReportError(KeyError("TO_SINK"));

    EXPECT_EQ(outer.GetCount(), 2);
    EXPECT_TRUE(outer.ContainsKey("TO_OUTER") && outer.ContainsKey("TO_OUTER_AGAIN"));
    ASSERT_EQ(inner.GetCount(), 2);
    EXPECT_TRUE(inner.ContainsKey("TO_INNER"));
    // Plain text reported under a cookie joins the same list, behind the key reported before it.
    EXPECT_EQ(inner.GetAt(1)->text, "a note");
    const std::vector<Y_Error> reached = sink.rec.Errors();
    // The thread was joined inside the block, so its report is certain to come before TO_SINK.
    ASSERT_EQ(reached.size(), 2u);
    EXPECT_TRUE(reached[0].ContainsKey("FROM_THREAD"));
    EXPECT_TRUE(reached[1].ContainsKey("TO_SINK"));
}

TEST(ActiveErrorHandler, GathersAroundARunAndFlushesAfter)
{
    RecordingSink sink;
    Y_ActiveErrorHandler* h = YGetActiveErrorHandler();
    EXPECT_FALSE(h->IsGathering());

    // Gathering belongs to the handler and not to one thread, unlike a cookie: it starts here and
    // also holds back the worker's reports.
    const Y_ErrorHandlerState outer = h->SaveStateAndGather();
    EXPECT_TRUE(h->IsGathering());
    std::thread worker([&] {
        h->ReportError(KeyError("WORKER_1"));
        h->ReportText("worker note");
        // A nested run (a worker starting another) restores to gathering and flushes nothing.
        const Y_ErrorHandlerState nested = h->SaveStateAndGather();
        h->ReportError(KeyError("WORKER_2"));
        // The nested state was saved while gathering was already on, so restoring it leaves
        // gathering on. Only the state saved before the first run ends it.
        h->RestoreStateAndFlush(nested);
        h->SetProgressText("50 %");   // progress is never held back
    });
    worker.join();
    EXPECT_TRUE(h->IsGathering());
    EXPECT_TRUE(sink.rec.Errors().empty());
    EXPECT_EQ(sink.rec.ProgressTexts(), std::vector<Y_LStringW>{"50 %"});

    h->RestoreStateAndFlush(outer);
    EXPECT_FALSE(h->IsGathering());
    const std::vector<Y_Error> flushed = sink.rec.Errors();
    ASSERT_EQ(flushed.size(), 2u);
    EXPECT_TRUE(flushed[0].ContainsKey("WORKER_1"));
    EXPECT_TRUE(flushed[1].ContainsKey("WORKER_2"));
    // Errors and plain texts reach the sink through separate calls, so the order is checked within
    // each group only.
    EXPECT_EQ(sink.rec.Texts(), std::vector<Y_LStringW>{"worker note"});

    // Flushed once: a further run starts empty.
    h->RestoreStateAndFlush(h->SaveStateAndGather());
    EXPECT_EQ(sink.rec.Errors().size(), 2u);
}

TEST(ErrorLog, KindsFilteringAndLists)
{
    Y_ErrorLog log;
    EXPECT_FALSE(log.HasErrors());
    log.AddHint("H1");
    log.AddWarning("W1", {"p"});
    // Hints and warnings alone do not count as errors.
    EXPECT_FALSE(log.HasErrors());
    log.AddError("E1");
    EXPECT_TRUE(log.HasErrors());

    Y_Error all, onlyErrors;
    log.ToError(all);
    // With false, hints and warnings are left out and E1 alone remains.
    log.ToError(onlyErrors, false);
    EXPECT_EQ(all.GetCount(), 3);
    ASSERT_EQ(onlyErrors.GetCount(), 1);
    EXPECT_EQ(onlyErrors.GetFirstKey(), "E1");
    EXPECT_EQ(log.ToText(), "H1\nW1 (p)\nE1");

    // Appending the log to itself gives 3 + 3 entries; index 3 is the copy of the first one, the
    // hint.
    log.Append(log);
    EXPECT_EQ(log.GetCount(), 6);
    EXPECT_EQ(log.GetAt(3)->kind, Y_ErrorLog::Kind::Hint);
    EXPECT_EQ(log.GetAt(6), nullptr);

    Y_ErrorLogList list;
    EXPECT_FALSE(list.HasErrors());
    list.Add("Beleg 1", Y_ErrorLog());
    // A listed log counts only if it holds an error itself; an empty one changes nothing.
    EXPECT_FALSE(list.HasErrors());
    list.Add("Beleg 2", log);
    EXPECT_TRUE(list.HasErrors());
    EXPECT_EQ(list.GetAt(1)->title, "Beleg 2");
    EXPECT_EQ(list.GetAt(2), nullptr);
}
