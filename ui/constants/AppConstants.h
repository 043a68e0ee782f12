#pragma once

#include <juce_core/juce_core.h>

// Addresses of outside services are deployment settings, never built into the source. Each is taken from an
// environment variable when set, else from a build definition, and must be an absolute https URL; anything
// else leaves the setting empty, which callers treat as "service not configured".
//   account server base URL: BRISOLAN_API_BASE_URL (environment) / BRISOLAN_DEFAULT_API_BASE_URL (build)
//   mobile app page:         BRISOLAN_MOBILE_APP_URL (environment) / BRISOLAN_DEFAULT_MOBILE_APP_URL (build)
//   maker's web site:        BRISOLAN_WEBSITE_URL (environment) / BRISOLAN_DEFAULT_WEBSITE_URL (build)
#ifndef BRISOLAN_DEFAULT_API_BASE_URL
 #define BRISOLAN_DEFAULT_API_BASE_URL ""
#endif
#ifndef BRISOLAN_DEFAULT_WEBSITE_URL
 #define BRISOLAN_DEFAULT_WEBSITE_URL ""
#endif
#ifndef BRISOLAN_DEFAULT_MOBILE_APP_URL
 #define BRISOLAN_DEFAULT_MOBILE_APP_URL ""
#endif

namespace AppConstants
{
// The text as an absolute https URL without credentials, query or fragment, or empty when it is not one.
// A base URL always ends in "/" so that relative paths can be appended to it.
juce::String normaliseHttpsUrl (const juce::String& text, bool asBaseUrl);

// The environment variable's value when it is set, else the built-in value, normalised as above.
juce::String readHttpsSetting (const char* environmentVariable, const char* builtInValue, bool asBaseUrl);

inline const juce::String API_BASE_URL = readHttpsSetting ("BRISOLAN_API_BASE_URL", BRISOLAN_DEFAULT_API_BASE_URL, true);
// The site the terms, privacy and password-recovery pages live on ("/terms", "/privacy").
inline const juce::String WEBSITE_URL = readHttpsSetting ("BRISOLAN_WEBSITE_URL", BRISOLAN_DEFAULT_WEBSITE_URL, true);
inline const juce::String MOBILE_APP_GET_URL = readHttpsSetting ("BRISOLAN_MOBILE_APP_URL", BRISOLAN_DEFAULT_MOBILE_APP_URL, false);

inline const juce::String PRODUCT_NAME { "IXEN Studio" };
inline const juce::String PRODUCT_VERSION { "1.0.0" };
inline const juce::String PRESET_BASE_DIR { "Music/brisolan/shared/preset/Ixen" };
inline const juce::String PRESET_DIR_PATH { "Music/brisolan/shared/preset/Ixen/full/User/AUTO" };
inline const juce::String REFERENCES_DIR_NAME { "References" };
inline const juce::String RESOURCES_DIR_NAME { "Resources" };
inline const juce::String REFERENCE_JSON_FILENAME { "reference_documents.json" };
inline const juce::String AI_PRESET_A { "AI_A" };
inline const juce::String AI_PRESET_B { "AI_B" };
inline const juce::String AUTO_PRESET_A { "AUTO_A" };
inline const juce::String AUTO_PRESET_B { "AUTO_B" };
inline const juce::String YAML_EXTENSION { ".yaml" };
inline const juce::String CSV_EXTENSION { ".csv" };
inline const juce::String JSON_EXTENSION { ".json" };
inline const juce::String AI_GENERATED_TAG { "AI Generated" };

// Unused service settings, kept empty.
inline const juce::String AI_API_URL;
inline const juce::String GOOGLE_OAUTH_WEB_CLIENT_ID;
} // namespace AppConstants
