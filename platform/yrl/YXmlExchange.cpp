/*
 * Turns trees of exchange items into XML and back. Writer walks a tree into a libxml2 memory
 * buffer, and the file variant then replaces its target through a temporary file. For reading,
 * Parse pulls bytes piecewise from an XmlSource, builds a libxml2 tree under size, node and
 * doctype limits, and lets Reader convert it strictly: an unknown element, attribute or type ends
 * the load without a result. The SAX callbacks tell Parse what they met through thread-local
 * variables, which it resets before parsing. Writer and Reader must agree on element names,
 * attributes and value forms.
 */
#include "yrl/YXmlExchange.h"

#include "yrl/YBase64.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlwriter.h>

namespace {

// Shared by all threads. A load copies the cap once at its start, so a change reaches only later
// loads.
std::atomic<std::size_t> g_maxInputSize{Y_ExchangeItemDOMLoader::DefaultMaxInputSize};

// Nothing a document names is ever loaded: no external subsets, no external entities.
xmlParserInputPtr RefuseExternalEntity(const char* /*url*/, const char* /*id*/, xmlParserCtxtPtr ctxt)
{
    // Returning null alone would merely leave the entity out; stopping the parser ends the load.
    if (ctxt) xmlStopParser(ctxt);
    return nullptr;
}

// Both the string and the file paths come through here before touching libxml2; call_once makes
// parallel first callers wait. The entity loader is a process-wide setting, so it also governs
// other users of libxml2 in the process.
void InitLibXml()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(RefuseExternalEntity);
    });
}

// Blobs, and texts XML cannot carry, travel in base64.
using Y_Base64::Base64Decode;
using Y_Base64::Base64Encode;

// True when the bytes are UTF-8 made only of characters XML 1.0 carries unchanged.
bool IsXmlSafeText(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int len;
        // The lead byte gives the length and the top bits of the code point. For the bytes C3 A9,
        // C3 leaves 3 and a length of 2, and the loop below makes (3 << 6) | 0x29 = 0xE9.
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
        else return false;
        // Checked before the continuation bytes are read, so a sequence cut off at the end is
        // refused rather than read past.
        if (i + static_cast<std::size_t>(len) > s.size()) return false;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms and surrogates are not UTF-8.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        // Surrogates pass the length test above and are caught by these ranges, as are control
        // characters other than tab, line feed and carriage return. A string value that fails here
        // travels in base64; an item name or class name that fails ends the write.
        const bool ok = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                        (cp >= 0xE000 && cp <= 0xFFFD) || cp >= 0x10000;
        if (!ok) return false;
        i += static_cast<std::size_t>(len);
    }
    return true;
}

// These names are the content of the type attribute. TypeFromName compares against the same ones,
// so renaming a kind makes files written earlier unreadable.
const char* TypeName(X_TypeKind k) { return X_TypeKindName(k); }

// Leaves kind untouched when nothing matches. A new kind must be added to this list and to
// Reader::Fill, or it can be written but not read back.
bool TypeFromName(std::string_view name, X_TypeKind& kind)
{
    for (X_TypeKind k : {X_TypeKind::String, X_TypeKind::Int32, X_TypeKind::Int64, X_TypeKind::Id, X_TypeKind::Date,
                         X_TypeKind::DateTime, X_TypeKind::Bool, X_TypeKind::Blob, X_TypeKind::Double})
        if (name == TypeName(k)) { kind = k; return true; }
    return false;
}

// ---- writing ----

class Writer {
public:
    // When the buffer cannot be created, the writer stays null too, and Write reports it.
    Writer() : m_buf(xmlBufferCreate()), m_w(m_buf ? xmlNewTextWriterMemory(m_buf, 0) : nullptr) {}
    ~Writer()
    {
        // The writer goes first, since closing it may still flush output into the buffer.
        if (m_w) xmlFreeTextWriter(m_w);   // frees nothing of the buffer
        if (m_buf) xmlBufferFree(m_buf);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Good for one call per Writer, because neither the buffer nor the problem text is reset. The
    // output string is assigned only when the whole tree was written.
    bool Write(const Y_ExchangeItem& root, std::string& out)
    {
        if (!m_w) return Fail("the XML writer could not be created");
        xmlTextWriterSetIndent(m_w, 1);
        xmlTextWriterSetIndentString(m_w, BAD_CAST "  ");
        if (xmlTextWriterStartDocument(m_w, "1.0", "UTF-8", nullptr) < 0) return Fail("start of document");
        if (!Item(root)) return false;
        if (xmlTextWriterEndDocument(m_w) < 0) return Fail("end of document");
        // The writer holds back output of its own; without the flush the buffer could lack the end
        // of the document.
        xmlTextWriterFlush(m_w);
        out.assign(reinterpret_cast<const char*>(xmlBufferContent(m_buf)), static_cast<std::size_t>(xmlBufferLength(m_buf)));
        return true;
    }

    const std::string& Problem() const { return m_problem; }

private:
    // The first reason wins. When Start refuses a name, Item then calls Fail with "could not write
    // an element", and the exact message about the name survives.
    bool Fail(const std::string& why)
    {
        if (m_problem.empty()) m_problem = why;
        return false;
    }

    bool Start(const char* element, const Y_ExchangeItem& item)
    {
        // Names have no encoded form, unlike string values, so a name XML cannot carry fails the
        // whole write instead of being altered silently.
        if (!IsXmlSafeText(item.GetName().str())) return Fail("the item name \"" + item.GetName().str() + "\" cannot be written as XML");
        return xmlTextWriterStartElement(m_w, BAD_CAST element) >= 0 &&
               xmlTextWriterWriteAttribute(m_w, BAD_CAST "name", BAD_CAST item.GetName().c_str()) >= 0;
    }

    bool End() { return xmlTextWriterEndElement(m_w) >= 0; }

    bool Item(const Y_ExchangeItem& item)
    {
        // Values must leave here: everything further down treats the item as a list.
        if (const Y_ExchangeValue* v = item.GetExchangeValue()) return Value(*v);
        const char* element = item.GetExchangeItemClass() ? "class" : "sequence";
        if (!Start(element, item)) return Fail("could not write an element");
        if (const Y_ExchangeItemClass* cls = item.GetExchangeItemClass()) {
            // Version entries come before the children because Reader refuses one that follows a
            // child.
            for (const Y_ExchangeVersionEntry& e : cls->GetVersionEntries()) {
                if (!IsXmlSafeText(e.className.str())) return Fail("a version entry's class name cannot be written as XML");
                if (xmlTextWriterStartElement(m_w, BAD_CAST "version") < 0) return Fail("could not write a version entry");
                if (!e.className.IsEmpty() && xmlTextWriterWriteAttribute(m_w, BAD_CAST "class", BAD_CAST e.className.c_str()) < 0)
                    return Fail("could not write a version entry");
                if (xmlTextWriterWriteAttribute(m_w, BAD_CAST "number", BAD_CAST std::to_string(e.version).c_str()) < 0 || !End())
                    return Fail("could not write a version entry");
            }
        }
        // Holds for classes and sequences alike, since values have already returned above.
        const auto& list = static_cast<const Y_ExchangeItemList&>(item);
        for (int i = 0; i < list.GetCount(); ++i)
            if (!Item(*list.GetItemByIdx(i))) return false;
        return End() || Fail("could not close an element");
    }

    // Three states stay distinct: no data object gives an element without a type, a null object
    // gives a type and null="true", and anything else gives a type and text. Reader::Value tells
    // them apart by the same attributes.
    bool Value(const Y_ExchangeValue& v)
    {
        if (!Start("value", v)) return Fail("could not write a value");
        const X_DataType* x = v.GetValue();
        if (x) {
            if (xmlTextWriterWriteAttribute(m_w, BAD_CAST "type", BAD_CAST TypeName(x->GetKind())) < 0) return Fail("could not write a value");
            if (x->IsNull()) {
                if (xmlTextWriterWriteAttribute(m_w, BAD_CAST "null", BAD_CAST "true") < 0) return Fail("could not write a value");
            } else {
                std::string text;
                bool base64 = false;
                switch (x->GetKind()) {
                case X_TypeKind::Blob: {
                    const std::vector<std::uint8_t> bytes = static_cast<const X_Blob&>(*x).GetBytes();
                    // A blob is base64 by its type alone and gets no encoding attribute; Reader
                    // refuses that attribute on anything but a string.
                    text = Base64Encode(bytes.data(), bytes.size());
                    break;
                }
                case X_TypeKind::String:
                    text = x->ToString().str();
                    // A text with a byte 0x01 or broken UTF-8 cannot stand in XML, so its bytes
                    // are encoded and the element is marked for decoding.
                    if (!IsXmlSafeText(text)) {
                        text = Base64Encode(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
                        base64 = true;
                    }
                    break;
                case X_TypeKind::Bool: text = static_cast<const X_Bool&>(*x).Get() ? "true" : "false"; break;
                case X_TypeKind::Double: {
                    char buf[64];
                    // Without a precision, to_chars writes the shortest text that reads back to
                    // exactly the same double, whatever the locale: 0.1 becomes "0.1". The longest
                    // such text fits easily into 64 bytes.
                    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<const X_Double&>(*x).Get());
                    text.assign(buf, r.ptr);
                    break;
                }
                // Integers, ids, dates and date-times end here. Their ToString must give a form
                // that Reader::Fill accepts, which for dates means exactly the ToISO form.
                default: text = x->ToString().str(); break;
                }
                // Attributes must precede the text, because writing content closes the start tag.
                // This one has to wait until the switch has decided on the encoding.
                if (base64 && xmlTextWriterWriteAttribute(m_w, BAD_CAST "encoding", BAD_CAST "base64") < 0)
                    return Fail("could not write a value");
                if (xmlTextWriterWriteString(m_w, BAD_CAST text.c_str()) < 0) return Fail("could not write a value");
            }
        }
        return End() || Fail("could not close a value");
    }

    // Declared before m_w, whose initialiser uses it; members are initialised in order of
    // declaration.
    xmlBufferPtr m_buf;
    xmlTextWriterPtr m_w;
    std::string m_problem;
};

// ---- reading ----

// Set when the parser of this thread met a document type declaration.
thread_local bool t_sawDoctype = false;

// The parser's first complaint on this thread: it names the real fault, later ones are consequences.
thread_local std::string t_firstError;

void KeepFirstError(void* /*ctx*/, xmlErrorPtr e)
{
    // Warnings fall below this level and are not kept, so they cannot take the place of the error
    // that ended the parse.
    if (e && t_firstError.empty() && e->level >= XML_ERR_ERROR)
        t_firstError = "line " + std::to_string(e->line) + ": " + (e->message ? e->message : "");
}

// Called when the parser meets <!DOCTYPE ...>, before any declaration inside it is read.
void RefuseDoctype(void* ctx, const xmlChar* /*name*/, const xmlChar* /*externalId*/, const xmlChar* /*systemId*/)
{
    // Stopping leaves a failed parse behind; the flag lets Parse name the document type as the
    // reason.
    t_sawDoctype = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
}

// Elements and attributes the parser of this thread has made so far, and whether it stopped at the
// cap: each costs the parse tree and then the exchange tree far more than its bytes in the file.
thread_local std::size_t t_nodes = 0;
thread_local bool t_tooManyNodes = false;
// The cap is shared while the counters belong to one thread. It is compared at each element, so a
// change also affects parses already under way.
std::atomic<std::size_t> g_maxNodeCount{Y_ExchangeItemDOMLoader::DefaultMaxNodeCount};

// Stands in for the default start-element handler and counts before passing on, so the element
// that exceeds the cap is not built. With a cap of 10 and 8 counted, an element with three
// attributes makes 12 and stops the parser, while one with a single attribute makes 10 and passes.
// Text is not counted.
void CountingStartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                          int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int nbDefaulted,
                          const xmlChar** attributes)
{
    // A negative attribute count would wrap to a huge number when converted, so it is taken as
    // zero.
    t_nodes += 1 + static_cast<std::size_t>(nbAttributes > 0 ? nbAttributes : 0);
    if (t_nodes > g_maxNodeCount) {
        t_tooManyNodes = true;
        xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
        return;
    }
    xmlSAX2StartElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted, attributes);
}

// Converts a libxml2 tree into exchange items by accepting only what Writer can produce, plus
// comments, processing instructions between items and blanks. The first problem goes into a string
// owned by the caller, which must outlive the Reader.
class Reader {
public:
    explicit Reader(std::string& problem) : m_problem(problem) {}

    // Converts one element with all its descendants; null means failure. The recursion goes as
    // deep as the document nests, and libxml2's own depth limit applies because Parse does not set
    // XML_PARSE_HUGE.
    std::unique_ptr<Y_ExchangeItem> Item(const xmlNode* node)
    {
        const std::string_view element = reinterpret_cast<const char*>(node->name);
        if (node->ns) return Fail(node, "namespaced element <" + std::string(element) + ">");
        const Y_LStringW name = Attr(node, "name");
        if (element == "value") return Value(node, name);
        std::unique_ptr<Y_ExchangeItemList> list;
        Y_ExchangeItemClass* cls = nullptr;
        if (element == "class") {
            auto c = std::make_unique<Y_ExchangeItemClass>(name);
            // The plain pointer stays valid when ownership moves to list. It remains null for a
            // sequence, so a version element in a sequence goes on to Item and is refused as
            // unknown.
            cls = c.get();
            list = std::move(c);
        } else if (element == "sequence") {
            list = std::make_unique<Y_ExchangeItemSequence>(name);
        } else {
            return Fail(node, "unknown element <" + std::string(element) + ">");
        }
        if (!CheckAttributes(node, {"name"})) return nullptr;
        bool childrenStarted = false;
        for (const xmlNode* c = node->children; c; c = c->next) {
            if (c->type == XML_COMMENT_NODE || c->type == XML_PI_NODE) continue;
            if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
                // Blank text is the indentation between elements, which Writer itself produces;
                // any other text here would be lost, so it is an error.
                if (!IsBlank(c->content)) return Fail(c, "text outside a value");
                continue;
            }
            if (c->type != XML_ELEMENT_NODE) return Fail(c, "unexpected content");
            if (cls && !c->ns && xmlStrEqual(c->name, BAD_CAST "version")) {
                if (childrenStarted) return Fail(c, "version entry after the children");
                if (!Version(c, *cls)) return nullptr;
                continue;
            }
            // From the first child on, further version entries are refused, which keeps them
            // together at the front as written.
            childrenStarted = true;
            std::unique_ptr<Y_ExchangeItem> child = Item(c);
            if (!child) return nullptr;
            list->AddItem(std::move(child));
        }
        return list;
    }

private:
    std::unique_ptr<Y_ExchangeItem> Fail(const xmlNode* node, const std::string& why)
    {
        if (m_problem.empty()) m_problem = "line " + std::to_string(node ? xmlGetLineNo(node) : 0) + ": " + why;
        return nullptr;
    }

    static bool IsBlank(const xmlChar* s)
    {
        for (; s && *s; ++s)
            if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
        return true;
    }

    static bool HasAttr(const xmlNode* node, const char* attr) { return xmlHasProp(node, BAD_CAST attr) != nullptr; }

    // A missing attribute and an empty one both give an empty text; where the difference matters,
    // callers ask HasAttr. libxml2 allocates the string, so it is freed here.
    static Y_LStringW Attr(const xmlNode* node, const char* attr)
    {
        xmlChar* v = xmlGetNoNsProp(node, BAD_CAST attr);
        Y_LStringW r(v ? reinterpret_cast<const char*>(v) : "");
        xmlFree(v);
        return r;
    }

    // A namespaced attribute is refused even when its local name is allowed. The check keeps a
    // misspelt attribute from being ignored without notice.
    bool CheckAttributes(const xmlNode* node, std::initializer_list<const char*> allowed)
    {
        for (const xmlAttr* a = node->properties; a; a = a->next) {
            bool known = false;
            for (const char* n : allowed) known = known || (!a->ns && xmlStrEqual(a->name, BAD_CAST n));
            if (!known) {
                Fail(node, "unknown attribute \"" + std::string(reinterpret_cast<const char*>(a->name)) + "\"");
                return false;
            }
        }
        return true;
    }

    // Joins the pieces that a comment splits: 12<!-- x -->3 reads as "123". Blanks are kept, so
    // they count as content of a value.
    static std::string Text(const xmlNode* node)
    {
        std::string s;
        for (const xmlNode* c = node->children; c; c = c->next)
            if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
                s += reinterpret_cast<const char*>(c->content);
        return s;
    }

    // Comments may stand inside a value, whereas child elements, processing instructions and
    // entity references may not.
    static bool OnlyText(const xmlNode* node)
    {
        for (const xmlNode* c = node->children; c; c = c->next)
            if (c->type != XML_TEXT_NODE && c->type != XML_CDATA_SECTION_NODE && c->type != XML_COMMENT_NODE) return false;
        return true;
    }

    // The whole text must be the number: "", " 12", "12x" and "+5" fail, and so does 3000000000
    // for a 32-bit target. On failure the target is not to be used.
    template <class T>
    static bool ParseInt(const std::string& s, T& v)
    {
        const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
    }

    bool Version(const xmlNode* node, Y_ExchangeItemClass& cls)
    {
        if (!CheckAttributes(node, {"class", "number"})) return false;
        int number = 0;
        // Fail returns a null item, which does not fit a bool method; the comma operator drops it
        // and returns false.
        if (!ParseInt(Attr(node, "number").str(), number)) return Fail(node, "version entry without a valid number"), false;
        if (node->children && !OnlyText(node)) return Fail(node, "content inside a version entry"), false;
        cls.AddVersionEntry(number, Attr(node, "class"));
        return true;
    }

    std::unique_ptr<Y_ExchangeItem> Value(const xmlNode* node, const Y_LStringW& name)
    {
        if (!CheckAttributes(node, {"name", "type", "null", "encoding"})) return nullptr;
        if (!OnlyText(node)) return Fail(node, "elements inside a value");
        // A value without a type is the form for an item without a data object. Any text in it,
        // even a blank, is refused because there is no type to read it by.
        if (!HasAttr(node, "type")) {
            if (HasAttr(node, "null") || !Text(node).empty()) return Fail(node, "value without a type");
            return std::make_unique<Y_ExchangeValue>(name);
        }
        X_TypeKind kind;
        if (!TypeFromName(Attr(node, "type").str(), kind)) return Fail(node, "unknown value type \"" + Attr(node, "type").str() + "\"");
        std::unique_ptr<X_DataType> x = X_CreateValue(kind);
        const std::string text = Text(node);
        if (HasAttr(node, "null")) {
            // Only null="true" is accepted, so null="false" is an error as well. The typed object
            // is still handed over, which keeps the kind of a null value.
            if (Attr(node, "null") != "true" || !text.empty()) return Fail(node, "a null value must be empty and marked null=\"true\"");
            return std::make_unique<Y_ExchangeValue>(name, std::move(x));
        }
        const bool base64 = HasAttr(node, "encoding");
        if (base64 && (Attr(node, "encoding") != "base64" || kind != X_TypeKind::String))
            return Fail(node, "unknown encoding");
        // The message quotes at most 80 bytes of the text, so a long bad value cannot flood the
        // error log.
        if (!Fill(*x, kind, text, base64)) return Fail(node, "\"" + text.substr(0, 80) + "\" is no valid " + TypeName(kind) + " value");
        return std::make_unique<Y_ExchangeValue>(name, std::move(x));
    }

    // The casts rely on x having been created for the same kind. On false the caller discards x,
    // so nothing half filled reaches the tree.
    static bool Fill(X_DataType& x, X_TypeKind kind, const std::string& text, bool base64)
    {
        switch (kind) {
        case X_TypeKind::String: {
            if (!base64) { static_cast<X_String&>(x).Set(Y_LStringW(text)); return true; }
            std::vector<std::uint8_t> bytes;
            if (!Base64Decode(text, bytes)) return false;
            // The decoded bytes are taken over without a UTF-8 check, since texts that are not
            // valid UTF-8 are among those written this way.
            static_cast<X_String&>(x).Set(Y_LStringW(std::string(bytes.begin(), bytes.end())));
            return true;
        }
        case X_TypeKind::Int32: {
            std::int32_t v;
            if (!ParseInt(text, v)) return false;
            static_cast<X_Int32&>(x).Set(v);
            return true;
        }
        case X_TypeKind::Int64: {
            std::int64_t v;
            if (!ParseInt(text, v)) return false;
            static_cast<X_Int64&>(x).Set(v);
            return true;
        }
        case X_TypeKind::Id: {
            std::int64_t v;
            if (!ParseInt(text, v)) return false;
            static_cast<X_Id&>(x).Set(Y_ID(v));
            return true;
        }
        case X_TypeKind::Double: {
            double v;
            // As with integers, trailing characters fail. from_chars also reads "inf" and "nan",
            // the forms to_chars writes for those values.
            const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
            if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
            static_cast<X_Double&>(x).Set(v);
            return true;
        }
        case X_TypeKind::Bool:
            if (text != "true" && text != "false") return false;
            static_cast<X_Bool&>(x).Set(text == "true");
            return true;
        case X_TypeKind::Date: {
            // Only the written form: a date that prints back differently is no date of ours.
            Y_Date d;
            if (!Y_Date::Parse(Y_LStringW(text), d) || d.ToISO() != Y_LStringW(text)) return false;
            static_cast<X_Date&>(x).Set(d);
            return true;
        }
        case X_TypeKind::DateTime: {
            Y_DateTime d;
            if (!Y_DateTime::Parse(Y_LStringW(text), d) || d.ToISO() != Y_LStringW(text)) return false;
            static_cast<X_DateTime&>(x).Set(d);
            return true;
        }
        case X_TypeKind::Blob: {
            std::vector<std::uint8_t> bytes;
            if (!Base64Decode(text, bytes)) return false;
            // The decoded bytes move into an archive that the blob receives by shared pointer.
            static_cast<X_Blob&>(x).SetArchive(std::make_shared<Y_Archive>(std::move(bytes)));
            return true;
        }
        }
        return false;
    }

    std::string& m_problem;
};

std::string TrimmedMessage(const char* msg)
{
    // libxml2 ends its messages with a line break, which would stand out in the error log.
    std::string s = msg ? msg : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// The source is the first parameter of the message, followed by those in more; the detail becomes
// an entry of its own. Message texts depend on this order.
void Refuse(Y_Error& error, const char* key, const Y_LStringW& source, const std::string& detail = {},
            std::vector<Y_LStringW> more = {})
{
    std::vector<Y_LStringW> params{source};
    for (auto& p : more) params.push_back(std::move(p));
    error.AddTailErrKey(key, std::move(params));
    if (!detail.empty()) error.AddTailDetailError(Y_LStringW(detail));
}

// Where the parser reads its input from, a piece at a time: it keeps only a window of the input
// beside the parse tree, never a copy of all of it. read gives at most size bytes, 0 at the end,
// -1 on failure.
struct XmlSource {
    std::function<int(char* buffer, int size)> read;
};

// Bridges libxml2's C callback to the source object. The context pointer is the XmlSource on the
// caller's stack, which lives until Parse returns.
int ReadXmlSource(void* context, char* buffer, int size) { return static_cast<XmlSource*>(context)->read(buffer, size); }

// Nothing to close: the string or descriptor behind the source belongs to the caller.
int CloseXmlSource(void*) { return 0; }

// readFailed: what the source knows of a failed read (reported in place of the parser's complaint).
std::unique_ptr<Y_ExchangeItem> Parse(XmlSource& input, const Y_LStringW& source, Y_Error& error,
                                      const std::function<bool(Y_Error&)>& readFailed = {})
{
    InitLibXml();
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        Refuse(error, "YRL_ERR_XML_MALFORMED", source, "the XML parser could not be created");
        return nullptr;
    }
    // The thread-local variables still hold what the last parse on this thread left, which would
    // be reported as a fault of this document.
    t_sawDoctype = false;
    t_firstError.clear();
    t_nodes = 0;
    t_tooManyNodes = false;
    ctxt->sax->internalSubset = RefuseDoctype;
    ctxt->sax->startElementNs = CountingStartElement;
    ctxt->sax->serror = KeepFirstError;
    // No entity substitution, no DTD loading, no network, no size limits lifted; errors are
    // collected here rather than printed.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    // The explicit encoding takes precedence over the one named in the XML declaration, so the
    // input is read as UTF-8.
    xmlDocPtr doc = xmlCtxtReadIO(ctxt, ReadXmlSource, CloseXmlSource, &input, nullptr, "UTF-8", options);
    // Has to be read before the context is freed; the document is separate from the context and is
    // freed at the end.
    const bool wellFormed = ctxt->wellFormed;
    xmlFreeParserCtxt(ctxt);

    std::unique_ptr<Y_ExchangeItem> result;
    // The order of these branches picks the true cause. A failed read, a refused doctype and a
    // reached node cap can all leave a document that also looks malformed, so that case comes
    // after them.
    if (readFailed && readFailed(error)) {
        // The source has said why.
    } else if (t_sawDoctype || (doc && (doc->intSubset || doc->extSubset))) {
        Refuse(error, "YRL_ERR_XML_DOCTYPE", source, "document type declarations are not accepted");
    } else if (t_tooManyNodes) {
        Refuse(error, "YRL_ERR_XML_TOO_MANY_NODES", source, {},
               {Y_LStringW::FromInt(static_cast<long long>(g_maxNodeCount.load()))});
    } else if (!doc || !wellFormed) {
        Refuse(error, "YRL_ERR_XML_MALFORMED", source, t_firstError.empty() ? "not well-formed XML" : TrimmedMessage(t_firstError.c_str()));
    } else {
        const xmlNode* root = xmlDocGetRootElement(doc);
        std::string problem;
        // A document that parsed can still fail here, when its elements do not describe exchange
        // items; the problem then carries the line number.
        if (root) result = Reader(problem).Item(root);
        if (!result) Refuse(error, "YRL_ERR_XML_CONTENT", source, problem.empty() ? "no root element" : problem);
    }
    if (doc) xmlFreeDoc(doc);
    return result;
}

void RefuseTooLarge(Y_Error& error, const Y_LStringW& source, std::uint64_t size, std::size_t cap)
{
    Refuse(error, "YRL_ERR_XML_TOO_LARGE", source, {},
           {Y_LStringW::FromInt(static_cast<long long>(size)), Y_LStringW::FromInt(static_cast<long long>(cap))});
}

}   // namespace

// A larger value is lowered to INT_MAX, so GetMaxInputSize may return less than was set.
void Y_ExchangeItemDOMLoader::SetMaxInputSize(std::size_t bytes)
{
    // The parser takes an int length.
    g_maxInputSize = std::min<std::size_t>(bytes, INT_MAX);
}

std::size_t Y_ExchangeItemDOMLoader::GetMaxInputSize() { return g_maxInputSize; }

// An element counts as one even without attributes, so a cap of 0 refuses every document with a
// root element.
void Y_ExchangeItemDOMLoader::SetMaxNodeCount(std::size_t nodes) { g_maxNodeCount = nodes; }

std::size_t Y_ExchangeItemDOMLoader::GetMaxNodeCount() { return g_maxNodeCount; }

// The size is checked before parsing. The read callback refers to the caller's text directly,
// which works because Parse is done with it on return.
std::unique_ptr<Y_ExchangeItem> Y_ExchangeItemDOMLoader::CreateFromXMLString(const Y_LStringW& xml, Y_Error& error,
                                                                             const Y_LStringW& sourceName)
{
    const std::string& bytes = xml.str();
    const std::size_t cap = GetMaxInputSize();
    if (bytes.size() > cap) {
        RefuseTooLarge(error, sourceName, bytes.size(), cap);
        return nullptr;
    }
    std::size_t at = 0;
    XmlSource input{[&](char* buffer, int size) {
        // For 10000 bytes read in pieces of 4000 this gives 4000, 4000, 2000 and then 0, which
        // tells the parser that the input has ended.
        const std::size_t n = std::min(bytes.size() - at, static_cast<std::size_t>(size));
        std::memcpy(buffer, bytes.data() + at, n);
        at += n;
        return static_cast<int>(n);
    }};
    return Parse(input, sourceName, error);
}

std::unique_ptr<Y_ExchangeItem> Y_ExchangeItemDOMLoader::CreateFromXMLFile(const Y_LStringW& fileName, Y_Error& error)
{
    // Non-blocking open, so that a FIFO cannot hold the caller; the checks then run on what was opened.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        Refuse(error, "YRL_ERR_XML_OPEN", fileName, std::strerror(errno));
        return nullptr;
    }
    // Closes the descriptor on every return below, after Parse has finished reading through it.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};

    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Refuse(error, "YRL_ERR_XML_NOT_A_FILE", fileName);
        return nullptr;
    }
    const std::size_t cap = GetMaxInputSize();
    // Refuses an oversized file from its stated size, before anything is read.
    if (static_cast<std::uint64_t>(st.st_size) > cap) {
        RefuseTooLarge(error, fileName, static_cast<std::uint64_t>(st.st_size), cap);
        return nullptr;
    }
    // The parser reads the file as it goes. A file that grows past the cap while it is read is
    // still caught: the reading stops one byte past the cap.
    std::uint64_t got = 0;
    int readErrno = 0;
    XmlSource input{[&](char* buffer, int size) {
        // Room left up to one byte past the cap. With a cap of 100 the first read may take 101
        // bytes; after exactly 100, one more byte is asked for. Getting 0 then means the file
        // ended in time, and getting 1 means it is too large.
        const std::uint64_t room = cap + 1 - std::min<std::uint64_t>(got, cap + 1);
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(room, static_cast<std::uint64_t>(size)));
        // Reached only when the parser asks again after the cap was passed; returning 0 would look
        // like a regular end of file.
        if (want == 0) return -1;
        for (;;) {
            const ssize_t n = ::read(fd, buffer, want);
            // A signal interrupted the read before any data came, so it is simply repeated.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                readErrno = errno;
                return -1;
            }
            got += static_cast<std::uint64_t>(n);
            return got > cap ? -1 : static_cast<int>(n);
        }
    }};
    return Parse(input, fileName, error, [&](Y_Error& e) {
        // Exceeding the cap also returned -1 but left no errno, so it is told apart by the byte
        // count. The size reported is what had been read, not the full length of the file.
        if (got > cap) RefuseTooLarge(e, fileName, got, cap);
        else if (readErrno != 0) Refuse(e, "YRL_ERR_XML_OPEN", fileName, std::strerror(readErrno));
        else return false;
        return true;
    });
}

// The caller's text is replaced only on success; on failure it keeps its old content.
bool Y_ExchangeItemXMLWriter::WriteToXMLString(const Y_ExchangeItem& item, Y_LStringW& xml, Y_Error& error)
{
    InitLibXml();
    Writer w;
    std::string out;
    if (!w.Write(item, out)) {
        Refuse(error, "YRL_ERR_XML_WRITE", "<memory>", w.Problem());
        return false;
    }
    xml = Y_LStringW(std::move(out));
    return true;
}

bool Y_ExchangeItemXMLWriter::WriteToXMLFile(const Y_ExchangeItem& item, const Y_LStringW& fileName, Y_Error& error)
{
    return WriteToXMLFile(item, fileName, error, false);
}

// The whole document is rendered in memory first, so a tree that cannot be written touches no
// file. The target keeps its old content until the final rename.
bool Y_ExchangeItemXMLWriter::WriteToXMLFile(const Y_ExchangeItem& item, const Y_LStringW& fileName, Y_Error& error,
                                             bool ownerOnly)
{
    InitLibXml();
    Writer w;
    std::string out;
    if (!w.Write(item, out)) {
        Refuse(error, "YRL_ERR_XML_WRITE", fileName, w.Problem());
        return false;
    }
    // The temporary file lies beside the target, so the rename stays within one file system and
    // replaces the target in one step. The process id keeps two processes from sharing the name.
    const std::string tmp = fileName.str() + ".tmp" + std::to_string(::getpid());
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    // Restricted before the first byte is written, so the content is never readable by others.
    if (f && ownerOnly && ::fchmod(::fileno(f), S_IRUSR | S_IWUSR) != 0) {
        std::fclose(f);
        f = nullptr;
    }
    bool ok = f && std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // The data is forced to disk before the rename; otherwise a crash could leave the target's
    // name on a file whose content never arrived.
    ok = (f && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0) && ok;
    // The handle is closed even after an earlier failure, and an error that shows only on closing
    // still prevents the rename.
    if (f && std::fclose(f) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), fileName.c_str()) != 0) ok = false;
    if (!ok) {
        // Taken before the temporary file is removed, since that call may change errno.
        const std::string why = std::strerror(errno);
        std::remove(tmp.c_str());
        Refuse(error, "YRL_ERR_XML_WRITE", fileName, why);
    }
    return ok;
}
