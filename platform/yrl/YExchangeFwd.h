#pragma once
// Names of the exchange-tree classes, for headers that only pass them by pointer.
class Y_ExchangeItem;
class Y_ExchangeItemClass;
class Y_ExchangeItemSequence;
class Y_ExchangeValue;
class Y_ExchangeContainerInfo;
class IWorkerThread;
