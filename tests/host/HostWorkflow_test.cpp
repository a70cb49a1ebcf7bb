// The dorv host's workflow and outbox commands on the demo's database.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/HostRun.h"
#include "support/TestSupport.h"

namespace {

// Each command runs against the same demo.db in the fixture's own folder, so what one command
// writes the next one finds. The steps of the test build on that and cannot be reordered.
class HostWorkflow : public ::testing::Test {
protected:
    DorvRun Dorv(const std::string& args) const { return RunDorv(m_dir, m_dir.Database("demo.db"), args); }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    TempDir m_dir;
};

TEST_F(HostWorkflow, ConfigureRaiseAndReadTheOutbox)
{
    // The demo has to run first: it makes the order, the workflow tasks and the outbox messages
    // that the later steps count on.
    const DorvRun demo = Dorv("demo");
    ASSERT_EQ(demo.exitCode, 0) << demo.out << demo.err;
    // The demo marked an order printed: a notification and the customer's e-mail are there.
    EXPECT_TRUE(Has(demo.out, "== outbox")) << demo.out;
    EXPECT_TRUE(Has(demo.out, "Benachrichtigung")) << demo.out;
    EXPECT_TRUE(Has(demo.out, "Ihr Auftrag A-2024-1001 ist in Fertigung")) << demo.out;
    // The e-mail file beside demo.db, or in the working folder on a server.
    EXPECT_TRUE(Has(demo.out, TestOnServer() ? m_dir.File("outbox/") : "demo-outbox/")) << demo.out;

    struct Case {
        const char* args;
        int exitCode;
        const char* says;
    };
    // A row must fail without leaving anything behind. The add that succeeds further down is
    // expected to get number 3, which would shift if one of these had stored a task.
    const Case cases[] = {
        {"workflow add Gedruckt CreateVeltoNotify FertigungsAuftrag FA_GEDRUCKT", 2, "no event of the component"},
        {"workflow add AVDruckReset Verschicken FertigungsAuftrag FA_GEDRUCKT", 2, "no task"},
        {"workflow add AVDruckReset CreateVeltoNotify FertigungsAuftrag KEINE_VORLAGE", 1, "no message template"},
        {"workflow add AVDruckReset CreateVeltoNotify FertigungsAuftrag", 1, "cannot be made"},
        {"workflow add AVDruckReset CreateVeltoNotify FertigungsAuftrag FA_GEDRUCKT --to boss", 2, "names no recipient"},
        {"workflow add AVDruckReset SendEmail FertigungsAuftrag FA_MAIL_KUNDE a@example.de --if NIX=1", 2, "no condition"},
        {"workflow remove 99", 1, "no workflow task 99"},
        {"workflow raise AVDruckReset FA-NICHT-DA", 1, "no production order"},
        {"outbox show 999", 1, "no message 999"},
        {"outbox list", 2, "unknown argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const DorvRun run = Dorv(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
        EXPECT_TRUE(Has(run.err, c.says)) << run.err;
    }

    // The group exists before the user who joins it, and both before the task sent to group:avor.
    // Raising the event then reaches the group's member, which is why the outbox shows
    // user:meister and not the group.
    ASSERT_EQ(Dorv("workflow recipient group avor Arbeitsvorbereitung").exitCode, 0);
    ASSERT_EQ(Dorv("workflow recipient user meister 'Max Meister' --group avor --email max@example.de").exitCode, 0);
    const DorvRun added = Dorv("workflow add AVDruckReset CreateVeltoTask FertigungsAuftrag FA_DRUCK_ZURUECK "
                               "--to group:avor --if BELEG_NR=A-2024-1001");
    ASSERT_EQ(added.exitCode, 0) << added.err;
    EXPECT_TRUE(Has(added.out, "added workflow task 3")) << added.out;
    const DorvRun list = Dorv("workflow");
    EXPECT_TRUE(Has(list.out, "CreateVeltoTask")) << list.out;
    EXPECT_TRUE(Has(list.out, "group:avor")) << list.out;
    EXPECT_TRUE(Has(list.out, "BELEG_NR EQ A-2024-1001")) << list.out;
    EXPECT_TRUE(Has(list.out, "FA_DRUCK_ZURUECK")) << list.out;

    // The order the demo made of A-2024-1001.
    const std::size_t at = demo.out.find("  order ");
    ASSERT_NE(at, std::string::npos) << demo.out;
    // The marker is 8 characters long and the number ends at the next blank. With the marker at 40
    // and that blank at 57, the number is the 9 characters from 48.
    const std::string order = demo.out.substr(at + 8, demo.out.find(' ', at + 8) - at - 8);
    // The event is written in lower case here although the task was added for AVDruckReset, so its
    // name has to be found regardless of case.
    const DorvRun raised = Dorv("workflow raise avdruckreset " + order);
    ASSERT_EQ(raised.exitCode, 0) << raised.out << raised.err;
    const DorvRun outbox = Dorv("outbox");
    EXPECT_TRUE(Has(outbox.out, "user:meister")) << outbox.out;
    // The task message is the last entry; shown whole with its references.
    std::size_t count = 0;
    // Counts the line ends of the list. With a heading and one line for each message, 4 line ends
    // mean 3 messages, and count - 1 is the number of the last one.
    for (std::size_t i = outbox.out.find('\n'); i != std::string::npos; i = outbox.out.find('\n', i + 1)) ++count;
    const DorvRun shown = Dorv("outbox show " + std::to_string(count - 1));
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_TRUE(Has(shown.out, "recipient   user:meister")) << shown.out;
    EXPECT_TRUE(Has(shown.out, "reference   Beleg A-2024-1001")) << shown.out;
    EXPECT_TRUE(Has(shown.out, "zurückgesetzt")) << shown.out;

    ASSERT_EQ(Dorv("workflow remove 3").exitCode, 0);
    // CreateVeltoTask can stand for the removed task because no other task in the list is of that
    // kind.
    EXPECT_FALSE(Has(Dorv("workflow").out, "CreateVeltoTask"));
}

}  // namespace
