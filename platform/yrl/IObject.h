#pragma once
#include "yrl/YLStringW.h"
#include "yrl/YMemory.h"

// Root of the platform's objects: every class names itself. The class name is the registry key of
// use cases, the class key of stored settings and the version entry of exchange items.
class IObject : public Y_MemBase {
public:
    virtual ~IObject() = default;
    virtual Y_LStringW ClassName() const = 0;
    virtual Y_LStringW LowerClassName() const { return ClassName().ToLower(); }
};

// Declares the naming members of a class: StaticClassName, StaticClassString, StaticLowerClassName
// and the virtual ClassName / LowerClassName.
#define Y_DECLARE_CLASSNAME(Name)                                                            \
public:                                                                                      \
    static Y_LStringW StaticClassName() { return Y_LStringW(#Name); }                        \
    static const char* StaticClassString() { return #Name; }                                 \
    static Y_LStringW StaticLowerClassName() { return StaticClassName().ToLower(); }         \
    Y_LStringW ClassName() const override { return StaticClassName(); }                      \
    Y_LStringW LowerClassName() const override { return StaticLowerClassName(); }
