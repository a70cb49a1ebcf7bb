#pragma once
#include <cstdint>
#include <memory>

#include "Dorv/DorvExport.h"
#include "Dorv/model/IDorvFertigungsEntryVisitor.h"
#include "YCS32U.h"
#include "yrl/YMultiState.h"

class Y_Anschrift;
class Y_DueDate;

// Base of the service-data creators: small visitors that write the reply to a sibling module about
// an order, its documents or its positions into a target item. A creator is built for one reply,
// run once and destroyed; the target outlives it unless the creator made the target itself.
//
// Every concrete creator derives from this class first and from IDorvFertigungsEntryVisitor
// second, and names itself (ClassName, LowerClassName).
class DORV_EXPORT Y_DorvServiceDatenErstellerBasis : public IObject {
public:
    // The requester is the capacity-planning module.
    static constexpr std::uint32_t OptionNupaRequester = 16;
    static constexpr const char* TargetName = "service_data";
    static constexpr int Version = 1;

    // The flags are ORed into the options. Neither target nor thread is owned; either may be null.
    Y_DorvServiceDatenErstellerBasis(const int& options, Y_ExchangeItemClass* target, IWorkerThread* thread);
    // Without a target: the concrete creator makes its own (SetOwnedTarget) and deletes it with itself.
    Y_DorvServiceDatenErstellerBasis(const int& options, IWorkerThread* thread);
    ~Y_DorvServiceDatenErstellerBasis() override;
    Y_DorvServiceDatenErstellerBasis(const Y_DorvServiceDatenErstellerBasis&) = delete;
    Y_DorvServiceDatenErstellerBasis& operator=(const Y_DorvServiceDatenErstellerBasis&) = delete;

    // Problems found while writing; the caller adds them as detail to its own message.
    const Y_Error& GetError() const { return m_error; }
    const Y_MultiState& GetOptions() const { return m_options; }
    Y_ExchangeItemClass* GetTarget() const { return m_target; }
    bool OwnsTarget() const { return m_ownsTarget; }
    // Hands an own target to the caller, who then keeps it beyond the creator; null otherwise.
    std::unique_ptr<Y_ExchangeItemClass> TakeTarget();

    // Whether the caller's worker thread wants the run to stop; false without a thread.
    bool HasToAbort() const;

    // Adds a class item of the name with the parts of the address, its country (key, ISO code and
    // name; null values without a country) and then the contact sequence to the target. False,
    // with nothing added, when the target is no class item.
    bool CreateAnschriftItem(const Y_Anschrift& anschrift, const Y_LStringW& name,
                             std::unique_ptr<Y_ExchangeItemSequence> kontakte, Y_ExchangeItem* target) const;
    // Adds a class item of the name with start and end date and the remark to the target. A record
    // without a date adds nothing and is no failure; false only when the target is no class item.
    bool CreateTerminItem(const Y_DueDate& termin, const Y_LStringW& name, Y_ExchangeItem* target) const;

protected:
    void SetOwnedTarget(std::unique_ptr<Y_ExchangeItemClass> target);
    // Leaves the creator's version entry (its lower-case class name) in the target.
    void AddVersionEntry();
    Y_Error& Error() { return m_error; }

    // The common run: no entry or no target fails; an abort asked before or after the visit fails
    // without a log; otherwise the target goes to the data log under the name and key, and the
    // visit's answer is the result.
    template <class Entry>
    bool RunServiceData(const Entry* entry, IDorvFertigungsEntryVisitor* visitor, const Y_LStringW& dataName,
                        const Y_LStringW& logKey)
    {
        if (!entry || !m_target || HasToAbort()) return false;
        const bool result = entry->Visit(visitor);
        return FinishRun(result, dataName, logKey);
    }

private:
    bool FinishRun(bool result, const Y_LStringW& dataName, const Y_LStringW& logKey) const;

    Y_Error m_error;
    Y_MultiState m_options;
    IWorkerThread* m_thread = nullptr;        // the caller's; only asked whether to abort
    Y_ExchangeItemClass* m_target = nullptr;  // owned only when m_ownsTarget
    bool m_ownsTarget = false;
};
