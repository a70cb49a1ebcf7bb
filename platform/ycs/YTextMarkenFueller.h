#pragma once
#include <map>

#include "YAF32U.h"
#include "ycs/YVeltoIdentityListe.h"

using Y_TextMarken = std::map<Y_LStringW, Y_LStringW, Y_LessNoCase>;

// Text marks in message templates and recipient texts: "{NAME}" stands for a value of the object
// the message is about ("{{" is a brace). The marks of the references: FAUFTRAG_NR, FAUFTRAG_BEZ
// (production order), BELEG_NR, BELEG_ART, BELEG_BEZ, VORGANG_NR, GP_NR (sales document); the
// document's recipients add KUNDE_NAME and KUNDE_EMAIL. A known mark without a value is filled
// with nothing; a mark of another name is refused, so that a misspelt one is noticed. Values are
// put in as they stand: they are data and are never read as marks again.
class Y_TextMarkenFueller {
public:
    static bool IsKnownMarke(const Y_LStringW& name);
    // The marks the identities give.
    static void GetMarken(const Y_VeltoIdentityListe& identities, Y_TextMarken& marks);
    // Fills the marks into the text; false (reason in the error, result untouched) for an unknown
    // mark or an unclosed brace.
    static bool FillMarken(const Y_LStringW& text, const Y_TextMarken& marks, Y_LStringW& result, Y_Error& error);

    static bool GetVeltoMsgBetreffMitGefuelltenMarken(const Y_LStringW& betreff, const Y_VeltoIdentityListe& identities,
                                                      Y_LStringW& result, Y_Error& error);
    // Format 1: plain text (the only form the outbox keeps).
    static bool GetVeltoMsgTextMitGefuelltenMarken(const Y_LStringW& text, const Y_VeltoIdentityListe& identities,
                                                   int format, Y_LStringW& result, Y_Error& error);

    // Whether the identities meet the condition (a query object over the mark names; none: always).
    // A condition that cannot be decided (it names no mark) counts as not met and is reported.
    static bool CheckCondition(const Y_QueryObject& condition, const Y_VeltoIdentityListe& identities);
};
