#pragma once
#include "YUI32U.h"

// The value table of the document-kind filter: all documents first, then the sales-document kinds.
class Y_AtQueryDorvBelegArtData : public Y_EnumData {
    Y_DECLARE_CLASSNAME(Y_AtQueryDorvBelegArtData)
public:
    Y_AtQueryDorvBelegArtData();
};

// The document kind of a filter: one of the sales-document kinds, or all documents. The
// all-documents value has no database key (it stands for no condition), so it is never compared
// with a stored kind.
class Y_AtQueryDorvBelegArt : public Y_AtVKBelegArt {
    Y_DECLARE_CLASSNAME(Y_AtQueryDorvBelegArt)
public:
    static constexpr const char* KeyAlleBelege = "QUERYBELEGART_ALLE";

    Y_AtQueryDorvBelegArt() = default;
    // The kind of a key text of this table (the base's constructor would read the base's table).
    Y_AtQueryDorvBelegArt(const Y_LStringW& key) { Set(key); }
    Y_AtQueryDorvBelegArt(const Y_AtQueryDorvBelegArt&) = default;
    Y_AtQueryDorvBelegArt& operator=(const Y_AtQueryDorvBelegArt&) = default;
    ~Y_AtQueryDorvBelegArt() override = default;

    static Y_LStringW GetAlleBelegeKey() { return KeyAlleBelege; }
    static Y_AtQueryDorvBelegArt AlleBelege() { return Y_AtQueryDorvBelegArt(Y_LStringW(KeyAlleBelege)); }
    bool IsAlleBelege() const { return Get() == KeyAlleBelege; }

    Y_EnumData* GetEnumData() const override;
};
