# Liste der Fertigungsaufträge: eine Zeile je Auftrag.
form list
title Fertigungsaufträge
page A4 landscape
margins 12 12 14 12
font 8
column 22 FAX_AUFTRAGNR Auftrag
column 24 FAX_AUFTRAGART Art
column 58 FAX_NP_FAUFTRAG/FAX_BEZEICHNUNG Bezeichnung
column 44 FAX_NP_BELEG_ANSCHRIFT/FAX_NP_ANSCHRIFT/NAME Kunde
column 30 FAX_NP_BELEG_ANSCHRIFT/FAX_NP_ANSCHRIFT/ORT Ort
column 22 FAX_FERTIGUNGBEGINN/DATUM Beginn
column 24 FAX_LIEFERDATUM/DATUM Liefertermin
column 24 FAX_NP_FAUFTRAG/FAX_NP_AUFTRAGSTATUS/FAX_AUFTRAGSTATUS Status
column 24 FAX_NP_FAUFTRAG/FAX_NP_DRUCKSTATUS/FAX_DRUCKSTATUS Druckstatus
