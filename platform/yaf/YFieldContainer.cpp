/*
 * Builds trees of field definitions, finds fields in them by key or key path, and lists or copies
 * whole trees. The typed add methods all end in the private Add, which checks the key and appends
 * the field. Path lookup takes one key off the front at each level and passes the rest to the
 * nested container, and listing walks the same tree and joins the keys again. Fields and
 * containers sit behind unique_ptr, so a pointer handed out stays valid while more are added.
 */
#include "yaf/YFieldContainer.h"

Y_EnumChooser::Y_EnumChooser(const IEnum& value) { value.GetTEnumValues(m_texts); }

bool Y_EnumChooser::GetChoices(Y_String_Array& texts) const
{
    texts = m_texts;
    // False tells the caller there is nothing to choose from; the array passed in has been
    // replaced by then in either case.
    return !m_texts.IsEmpty();
}

std::unique_ptr<IObjectChooser> CreateEnumChooser(const IEnum& value) { return std::make_unique<Y_EnumChooser>(value); }

// Fields and nested containers share one set of keys, so a key names at most one thing at each
// level.
bool Y_FieldContainerDef::IsUsed(const Y_LStringW& key) const { return FindField(key) || FindContainer(key); }

Y_FieldDef* Y_FieldContainerDef::Add(Y_FieldKind kind, const Y_LStringW& key, int length, const Y_LStringW& label)
{
    // A separator inside a key would make its path ambiguous.
    if (key.IsEmpty() || key.Find(Y_FieldContainerItem::SeparatorText) >= 0 || IsUsed(key))
        return nullptr;
    // A negative length is stored as 0, so readers of the definition never meet one.
    m_fields.push_back(std::make_unique<Y_FieldDef>(kind, key, length < 0 ? 0 : length, label));
    return m_fields.back().get();
}

Y_FieldDef* Y_FieldContainerDef::AddStringField(const Y_LStringW& key, int length, const Y_LStringW& label)
{
    return Add(Y_FieldKind::String, key, length, label);
}
Y_FieldDef* Y_FieldContainerDef::AddInt32Field(const Y_LStringW& key, const Y_LStringW& label)
{
    return Add(Y_FieldKind::Int32, key, 0, label);
}
Y_FieldDef* Y_FieldContainerDef::AddDoubleField(const Y_LStringW& key, const Y_LStringW& label)
{
    return Add(Y_FieldKind::Double, key, 0, label);
}
Y_FieldDef* Y_FieldContainerDef::AddBoolField(const Y_LStringW& key, bool, const Y_LStringW& label)
{
    return Add(Y_FieldKind::Bool, key, 0, label);
}
Y_FieldDef* Y_FieldContainerDef::AddDateField(const Y_LStringW& key, const Y_LStringW& label)
{
    return Add(Y_FieldKind::Date, key, 0, label);
}

bool Y_FieldContainerDef::AddFieldContainerDef(const Y_LStringW& key, std::unique_ptr<Y_FieldContainerDef> def)
{
    if (!def || key.IsEmpty() || IsUsed(key)) return false;
    // Lookup compares the key stored in the nested definition, so the key given here must replace
    // the one it was built with.
    def->m_key = key;
    m_containers.push_back(std::move(def));
    return true;
}

const Y_FieldDef* Y_FieldContainerDef::GetField(int index) const
{
    return index >= 0 && index < GetFieldCount() ? m_fields[static_cast<std::size_t>(index)].get() : nullptr;
}

const Y_FieldDef* Y_FieldContainerDef::FindField(const Y_LStringW& key) const
{
    for (const auto& f : m_fields)
        if (Y_FieldContainerItem::CompareKeys(f->GetKey(), key)) return f.get();
    return nullptr;
}

const Y_FieldContainerDef* Y_FieldContainerDef::GetContainer(int index) const
{
    return index >= 0 && index < GetContainerCount() ? m_containers[static_cast<std::size_t>(index)].get() : nullptr;
}

const Y_FieldContainerDef* Y_FieldContainerDef::FindContainer(const Y_LStringW& key) const
{
    for (const auto& c : m_containers)
        if (Y_FieldContainerItem::CompareKeys(c->GetKey(), key)) return c.get();
    return nullptr;
}

const Y_FieldDef* Y_FieldContainerDef::FindFieldByPath(const Y_LStringW& path) const
{
    Y_LStringW first, rest;
    // For "A/B/C" first becomes "A" and rest "B/C", and the child repeats the step. The last key
    // has no separator and is looked up among the fields only, so a path that ends at a container
    // yields null.
    if (!Y_FieldContainerItem::SplitKey(path, first, rest)) return FindField(path);
    const Y_FieldContainerDef* child = FindContainer(first);
    return child ? child->FindFieldByPath(rest) : nullptr;
}

void Y_FieldContainerDef::CollectPaths(const Y_LStringW& prefix, Y_String_Array& paths) const
{
    // The root passes an empty prefix; joining with it would put a separator in front of every
    // top-level key.
    for (const auto& f : m_fields) paths.Add(prefix.IsEmpty() ? f->GetKey() : Y_FieldContainerItem::JoinKeys(prefix, f->GetKey()));
    for (const auto& c : m_containers)
        c->CollectPaths(prefix.IsEmpty() ? c->GetKey() : Y_FieldContainerItem::JoinKeys(prefix, c->GetKey()), paths);
}

void Y_FieldContainerDef::GetFieldPaths(Y_String_Array& paths) const { CollectPaths({}, paths); }

bool Y_FieldContainerItem::IsKeyForChild(const Y_LStringW& path)
{
    Y_LStringW first, rest;
    return SplitKey(path, first, rest);
}

bool Y_FieldContainerItem::SplitKey(const Y_LStringW& path, Y_LStringW& first, Y_LStringW& rest)
{
    const int pos = path.Find(SeparatorText);
    if (pos < 0) {
        first = path;
        rest.Empty();
        return false;
    }
    first = path.Left(pos);
    // The + 1 skips a separator of one character; a longer SeparatorText would leave part of
    // itself in rest.
    rest = path.Mid(pos + 1);
    return true;
}

Y_LStringW Y_FieldContainerItem::JoinKeys(const Y_LStringW& first, const Y_LStringW& rest)
{
    return first + SeparatorText + rest;
}

std::unique_ptr<Y_FieldContainerDef> Y_FieldContainerDef::CreateCopy() const
{
    // The copy fills the vectors directly instead of going through Add, since the keys were
    // checked when this tree was built.
    auto copy = std::make_unique<Y_FieldContainerDef>(m_key, m_version);
    for (const auto& f : m_fields) {
        auto field = std::make_unique<Y_FieldDef>(f->GetKind(), f->GetKey(), f->GetLength(), f->GetLabel());
        field->SetChooser(f->GetChooser());
        copy->m_fields.push_back(std::move(field));
    }
    for (const auto& c : m_containers) copy->m_containers.push_back(c->CreateCopy());
    return copy;
}
