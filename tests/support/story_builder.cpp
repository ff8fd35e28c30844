#include "support/story_builder.h"
