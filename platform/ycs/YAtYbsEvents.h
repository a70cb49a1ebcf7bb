#pragma once
#include "YAF32U.h"

// The value table of the suite's workflow events.
class Y_AtYbsEventsData : public Y_EnumData {
    Y_DECLARE_CLASSNAME(Y_AtYbsEventsData)
public:
    Y_AtYbsEventsData();
};

// An event that a module raises for the workflow configuration to react to. The key text is the
// name under which the configuration lists the event (compared without regard to case).
class Y_AtYbsEvents : public IEnum {
    Y_DECLARE_CLASSNAME(Y_AtYbsEvents)
public:
    // A production order's work-preparation papers were printed, or their print status was reset.
    static constexpr const char* KeyAVDruckOriginal = "AVDruckOriginal";
    static constexpr const char* KeyAVDruckReset = "AVDruckReset";

    Y_AtYbsEvents() = default;
    explicit Y_AtYbsEvents(const Y_LStringW& key) { Set(key); }

    static Y_AtYbsEvents AVDruckOriginal() { return Y_AtYbsEvents(Y_LStringW(KeyAVDruckOriginal)); }
    static Y_AtYbsEvents AVDruckReset() { return Y_AtYbsEvents(Y_LStringW(KeyAVDruckReset)); }

    bool IstAVDruckOriginal() const { return Get().CompareNoCase(KeyAVDruckOriginal) == 0; }
    bool IstAVDruckReset() const { return Get().CompareNoCase(KeyAVDruckReset) == 0; }
    // The events that the production-order component raises.
    bool IsDorvEvent() const { return IstAVDruckOriginal() || IstAVDruckReset(); }

    friend bool operator==(const Y_AtYbsEvents& a, const Y_AtYbsEvents& b) { return a.Get().CompareNoCase(b.Get()) == 0; }
    Y_EnumData* GetEnumData() const override;
};
