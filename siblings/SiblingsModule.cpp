// The sibling stand-ins register their service handlers with the host's service-call processor.
extern "C" const char* DorvSiblings_ModuleName() { return "siblings"; }
