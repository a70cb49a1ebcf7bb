/*
 * Decides whether a text can serve as a key or as a number within limits, and screens imported
 * records by their key. A check stops at the first broken rule and writes the reason to detail,
 * which stays untouched when the value passes. The factory answers null for limits that no value
 * could meet, so its callers must test the pointer.
 */
#include "yaf/YValidator.h"

#include "YDI32U.h"

int Y_KeyValidator::Check(const Y_LStringW& value, Y_LStringW& detail) const
{
    if (value.IsEmpty()) {
        detail = "the key is empty";
        return Invalid;
    }
    if (value.GetLength() > m_maxLength) {
        detail = "the key is longer than " + Y_LStringW::FromInt(m_maxLength) + " characters";
        return Invalid;
    }
    // Works on decoded characters, not bytes, and refuses the control ranges, delete and the
    // replacement character U+FFFD.
    for (char32_t c : Y_LStringW::Decode(value.str())) {
        if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || c == 0xfffd) {
            detail = "the key contains a character that cannot be shown";
            return Invalid;
        }
    }
    Y_LStringW trimmed = value;
    trimmed.Trim();
    // Trimming shortens the copy only at its ends, so "A 1" passes and " A1" does not.
    if (trimmed.ByteLength() != value.ByteLength()) {
        detail = "the key begins or ends with a blank";
        return Invalid;
    }
    return Valid;
}

int Y_IntegerValidator::Check(const Y_LStringW& value, Y_LStringW& detail) const
{
    long long n = 0;
    if (!value.ToInt64(n)) {
        detail = "not a whole number";
        return Invalid;
    }
    if (n < m_bottom || n > m_top) {
        detail = "the number must lie between " + Y_LStringW::FromInt(m_bottom) + " and " + Y_LStringW::FromInt(m_top);
        return Invalid;
    }
    return Valid;
}

std::unique_ptr<Y_Validator> Y_ValidatorFactory::CreateKeyValidator(int maxLength) const
{
    // A limit of 0 would refuse every key: the empty one as empty, the others as too long.
    return maxLength > 0 ? std::make_unique<Y_KeyValidator>(maxLength) : nullptr;
}

std::unique_ptr<Y_Validator> Y_ValidatorFactory::CreateIntegerValidator(long long bottom, long long top) const
{
    return bottom <= top ? std::make_unique<Y_IntegerValidator>(bottom, top) : nullptr;
}

bool Y_ImportErrorHelper::CheckIsValidPrimaryKey(const IStorable& record, const Y_Validator& validator)
{
    Y_LStringW detail;
    const Y_LStringW key = record.GetStringKey();
    if (validator.Check(key, detail) == Y_Validator::Valid) return true;
    Y_Error error;
    error.AddTailErrKey("YAF_ERR_IMPORT_KEY", {key, detail});
    YGetActiveErrorHandler()->ReportError(error);
    return false;
}
