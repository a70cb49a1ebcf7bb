#pragma once
#include "YRL32U.h"

// A notice from a use case to the use cases on its notifier list: a key text such as
// "aFAufteilEinstellungenChanged" and, when the sender has more to say, an object it keeps
// (not handed over; valid while Update runs).
class Y_UcMsg {
public:
    Y_UcMsg() = default;
    explicit Y_UcMsg(const Y_LStringW& key, const IObject* payload = nullptr) : m_key(key), m_payload(payload) {}

    const Y_LStringW& GetKey() const { return m_key; }
    // Keys compare case-insensitively.
    bool Is(const Y_LStringW& key) const { return m_key.EqualsNoCase(key); }
    const IObject* GetPayload() const { return m_payload; }

private:
    Y_LStringW m_key;
    const IObject* m_payload = nullptr;
};
