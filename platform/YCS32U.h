#pragma once
// Common services of the platform.
#include "YUI32U.h"
#include "ycs/YAnschrift.h"
#include "ycs/YBelegTermin.h"
#include "ycs/YDateValue.h"
#include "ycs/YLandServer.h"
#include "ycs/YReporterBasis.h"
#include "ycs/YServiceCallProcessor.h"
#include "ycs/YTour.h"
