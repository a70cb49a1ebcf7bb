#pragma once
// Common services of the platform.
#include "YUI32U.h"
#include "ycs/YAnschrift.h"
#include "ycs/YAtQueryDorvBelegArt.h"
#include "ycs/YBelegTermin.h"
#include "ycs/YDateValue.h"
#include "ycs/YItKontakt.h"
#include "ycs/YLandServer.h"
#include "ycs/YReporterBasis.h"
#include "ycs/YServiceCallProcessor.h"
#include "ycs/YTour.h"
#include "ycs/YYCSModulHelper.h"
