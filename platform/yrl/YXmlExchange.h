#pragma once
#include <cstddef>
#include <memory>

#include "yrl/YError.h"
#include "yrl/YExchange.h"
#include "yrl/YLStringW.h"

// The XML form of exchange trees (files handed between programs, the XML data log, test fixtures).
//
//   <class name="service_data">
//     <version number="2"/>                      version entries come first; class="..." names one
//     <value name="belegnr" type="string">A-4711</value>
//     <value name="rang" type="int32" null="true"/>
//     <value name="unset"/>                      a value that holds nothing
//     <sequence name="baunummernliste"> ... </sequence>
//   </class>
//
// Types: string, int32, int64, double, id, date (YYYY-MM-DD), datetime (YYYY-MM-DDTHH:MM:SS),
// bool (true/false), blob (base64). A text that XML cannot carry as it stands (control characters,
// bytes that are not UTF-8) is written with encoding="base64".

// Reads a tree from XML. Input from outside is never trusted: a document type declaration of any
// kind is refused (no entities, no external subsets), nothing is fetched from the network or the
// file system while parsing, the input size is capped, and only a regular file is read. Any problem
// gives null and a "YRL_ERR_XML_..." entry (file name as parameter, the parser's message as detail)
// in the given error; nothing is ever half-loaded.
class Y_ExchangeItemDOMLoader {
public:
    static std::unique_ptr<Y_ExchangeItem> CreateFromXMLFile(const Y_LStringW& fileName, Y_Error& error);
    // The same for XML held in memory; sourceName names it in error reports.
    static std::unique_ptr<Y_ExchangeItem> CreateFromXMLString(const Y_LStringW& xml, Y_Error& error,
                                                               const Y_LStringW& sourceName = "<memory>");

    static constexpr std::size_t DefaultMaxInputSize = std::size_t(32) * 1024 * 1024;
    // Largest input accepted, in bytes (the framework sets it from the system settings).
    static void SetMaxInputSize(std::size_t bytes);
    static std::size_t GetMaxInputSize();
    // Most elements and attributes one input may hold; beyond, it is refused while it is parsed
    // ("YRL_ERR_XML_TOO_MANY_NODES"). Each costs far more memory than its bytes in the file: the
    // default keeps the reading of an input at the size cap well below 200 MB.
    static constexpr std::size_t DefaultMaxNodeCount = 300000;
    static void SetMaxNodeCount(std::size_t nodes);
    static std::size_t GetMaxNodeCount();
};

// Writes a tree as XML (UTF-8, indented). A name that XML cannot carry fails the write with
// "YRL_ERR_XML_WRITE". The file is written beside its final name and then renamed into place,
// so a reader never sees half a file.
class Y_ExchangeItemXMLWriter {
public:
    static bool WriteToXMLFile(const Y_ExchangeItem& item, const Y_LStringW& fileName, Y_Error& error);
    // With ownerOnly the file is readable and writable by its owner only (it may hold personal data).
    static bool WriteToXMLFile(const Y_ExchangeItem& item, const Y_LStringW& fileName, Y_Error& error, bool ownerOnly);
    static bool WriteToXMLString(const Y_ExchangeItem& item, Y_LStringW& xml, Y_Error& error);
};
