// Module identity of the production-order component.
#include "Dorv/DorvModul.h"

Y_LStringW GetDorvModulName() { return Y_LStringW("dorv_bp"); }
