#pragma once
#include <memory>

#include "YAF32U.h"

class Y_Pac_Basis;

// A chooser of business partners, made by the business-partner module for one role ("KUNDE" for
// customers). It lives for one choice; destroying it releases it.
class INolvChooser {
public:
    virtual ~INolvChooser() = default;
    // Shows the partners of the role and lets the person choose. The choice mode 1 chooses one
    // partner; the keys, when any are given, limit the partners offered. True when a partner was
    // chosen: the result (a class item holding at least the partner's "key") goes to the caller.
    // False when the chooser was closed without a choice.
    virtual bool Choose(Y_Pac_Basis* parent, std::unique_ptr<Y_ExchangeItem>& result, int choiceMode,
                        const Y_String_Array& keys) = 0;

    static constexpr int ChooseOne = 1;
};

// What a business-partner module offers besides its services: its choosers. The service-call
// processor finds it on the module's provider.
class INolvChooserFactory {
public:
    virtual ~INolvChooserFactory() = default;
    // Null, with the reason in the error, for a role the module does not know.
    virtual std::unique_ptr<INolvChooser> CreateChooser(const Y_LStringW& role, Y_Error& error) = 0;
};
