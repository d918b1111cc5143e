#pragma once
// The Extensions collection: operations on numbers, text, vectors, sequences, types and scene
// objects, all in the namespace Utility::Extensions, one header per topic:
//   extensions/NumberExtensions.h      modulo, moving towards zero, range conversion, layer masks
//   extensions/TextExtensions.h        Before, signs, timers, joining, member summaries
//   extensions/VectorExtensions.h      WithX, OnlyX, Clamp, WithAlpha
//   extensions/CollectionExtensions.h  IndexOf, circular walks, random picks, trimming
//   extensions/TypeExtensions.h        closed generic ancestors
//   extensions/SceneObjectExtensions.h coordinates, interpolation, null-safe access, tags, layers
//   framework/singletons/SurrogateCoroutines.h  routines on the surrogates
#include "framework/singletons/SurrogateCoroutines.h"
#include "utility/extensions/CollectionExtensions.h"
#include "utility/extensions/NumberExtensions.h"
#include "utility/extensions/SceneObjectExtensions.h"
#include "utility/extensions/TextExtensions.h"
#include "utility/extensions/TypeExtensions.h"
#include "utility/extensions/VectorExtensions.h"
