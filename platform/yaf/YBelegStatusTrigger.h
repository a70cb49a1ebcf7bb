#pragma once
#include <memory>
#include <vector>

#include "YRL32U.h"

// Document status triggers: a rule "a document of this kind in this status moves to that status
// when ..." where the event is either a change of a second status (printing, say) or a function
// the user calls (closing, reactivating). A list of triggers is asked with a probe that describes
// the event; the first trigger that fits gives the probe its result status. Triggers hold key
// texts only; keys compare without regard to letter case.
class Y_BelegStatusTrigger : public IObject {
public:
    // What the user does to a document.
    enum AT_FunctionState {
        FS_ABSCHLIESSEN = 0,   // closes it
        FS_REAKTIVIEREN = 1,   // reactivates it
    };

    Y_BelegStatusTrigger(Y_LStringW belegArt, Y_LStringW status, Y_LStringW resultStatus)
        : m_belegArt(std::move(belegArt)), m_status(std::move(status)), m_resultStatus(std::move(resultStatus)) {}

    const Y_LStringW& GetBelegArt() const { return m_belegArt; }
    const Y_LStringW& GetStatus() const { return m_status; }
    const Y_LStringW& GetResultStatus() const { return m_resultStatus; }
    void SetResultStatus(const Y_LStringW& status) { m_resultStatus = status; }

    // True when this trigger fires for the event the probe describes: same kind of trigger, same
    // document kind and status, and the same event.
    bool Fits(const Y_BelegStatusTrigger& probe) const;

protected:
    // The event part of the comparison; the probe is of the same class.
    virtual bool SameEvent(const Y_BelegStatusTrigger& probe) const = 0;

private:
    Y_LStringW m_belegArt;
    Y_LStringW m_status;
    Y_LStringW m_resultStatus;
};

// Fires when a second status of the document (its print status, say) changes from one value to another.
class Y_BelegStatusTrigger_ByStatus : public Y_BelegStatusTrigger {
    Y_DECLARE_CLASSNAME(Y_BelegStatusTrigger_ByStatus)
public:
    Y_BelegStatusTrigger_ByStatus(Y_LStringW belegArt, Y_LStringW status, Y_LStringW statusBefore,
                                  Y_LStringW statusAfter, Y_LStringW resultStatus)
        : Y_BelegStatusTrigger(std::move(belegArt), std::move(status), std::move(resultStatus)),
          m_statusBefore(std::move(statusBefore)), m_statusAfter(std::move(statusAfter)) {}

    const Y_LStringW& GetStatusBefore() const { return m_statusBefore; }
    const Y_LStringW& GetStatusAfter() const { return m_statusAfter; }

protected:
    bool SameEvent(const Y_BelegStatusTrigger& probe) const override;

private:
    Y_LStringW m_statusBefore;
    Y_LStringW m_statusAfter;
};

// Fires when the user calls a function on the document.
class Y_BelegStatusTrigger_ByFunction : public Y_BelegStatusTrigger {
    Y_DECLARE_CLASSNAME(Y_BelegStatusTrigger_ByFunction)
public:
    Y_BelegStatusTrigger_ByFunction(Y_LStringW belegArt, Y_LStringW status, AT_FunctionState function,
                                    Y_LStringW resultStatus)
        : Y_BelegStatusTrigger(std::move(belegArt), std::move(status), std::move(resultStatus)), m_function(function) {}

    AT_FunctionState GetFunctionState() const { return m_function; }

protected:
    bool SameEvent(const Y_BelegStatusTrigger& probe) const override;

private:
    AT_FunctionState m_function;
};

// An owning list of triggers, asked in list order.
class Y_BelegStatusTriggerListe : public IObject {
    Y_DECLARE_CLASSNAME(Y_BelegStatusTriggerListe)
public:
    Y_BelegStatusTriggerListe() = default;
    Y_BelegStatusTriggerListe(const Y_BelegStatusTriggerListe&) = delete;
    Y_BelegStatusTriggerListe& operator=(const Y_BelegStatusTriggerListe&) = delete;

    // Takes the trigger over; false for none.
    bool AddTrigger(std::unique_ptr<Y_BelegStatusTrigger> trigger);
    int GetCount() const { return static_cast<int>(m_triggers.size()); }
    bool IsEmpty() const { return m_triggers.empty(); }
    const Y_BelegStatusTrigger* GetAt(int index) const;
    void RemoveAll() { m_triggers.clear(); }

    // True when a trigger fits the probe; the probe then carries that trigger's result status.
    // Otherwise the probe is left as it was.
    bool HasBelegStatusChanged(Y_BelegStatusTrigger& probe) const;

private:
    std::vector<std::unique_ptr<Y_BelegStatusTrigger>> m_triggers;
};
