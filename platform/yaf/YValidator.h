#pragma once
#include <memory>

#include "YRL32U.h"

// Checks a value a person typed or an import brought. Check answers Valid (2) or Invalid (0); for
// a refusal the detail text says why.
class Y_Validator : public IObject {
public:
    static constexpr int Invalid = 0;
    static constexpr int Valid = 2;

    ~Y_Validator() override = default;
    virtual int Check(const Y_LStringW& value, Y_LStringW& detail) const = 0;
    bool IsValid(const Y_LStringW& value) const
    {
        Y_LStringW detail;
        return Check(value, detail) == Valid;
    }
};

// A key: not empty, at most the given number of characters, no control characters and no blank at
// either end (a key is compared as it stands, so " A1" and "A1" would be two keys that look alike).
class Y_KeyValidator : public Y_Validator {
    Y_DECLARE_CLASSNAME(Y_KeyValidator)
public:
    explicit Y_KeyValidator(int maxLength) : m_maxLength(maxLength) {}
    int Check(const Y_LStringW& value, Y_LStringW& detail) const override;
    int GetMaxLength() const { return m_maxLength; }

private:
    int m_maxLength;
};

// A whole number between two limits (both included).
class Y_IntegerValidator : public Y_Validator {
    Y_DECLARE_CLASSNAME(Y_IntegerValidator)
public:
    Y_IntegerValidator(long long bottom, long long top) : m_bottom(bottom), m_top(top) {}
    int Check(const Y_LStringW& value, Y_LStringW& detail) const override;

private:
    long long m_bottom;
    long long m_top;
};

// Makes the installation's standard validators.
class Y_ValidatorFactory {
public:
    virtual ~Y_ValidatorFactory() = default;
    virtual std::unique_ptr<Y_Validator> CreateKeyValidator(int maxLength) const;
    virtual std::unique_ptr<Y_Validator> CreateIntegerValidator(long long bottom, long long top) const;
};

class IStorable;

// Checks of records brought in by an import, before they are taken over.
class Y_ImportErrorHelper {
public:
    // True when the record's key passes the validator; otherwise "YAF_ERR_IMPORT_KEY" (key, why)
    // goes to the active error handler and the answer is false.
    static bool CheckIsValidPrimaryKey(const IStorable& record, const Y_Validator& validator);
};
