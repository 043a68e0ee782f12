#pragma once

// The seven keyed text tables as embedded UTF-8 JSON, one per language code. The definitions are
// generated at build time from resources/locale/strings.tsv.
namespace LocaleJsonData
{
extern const char en_json[];
extern const int en_jsonSize;
extern const char ru_json[];
extern const int ru_jsonSize;
extern const char jp_json[];
extern const int jp_jsonSize;
extern const char pt_json[];
extern const int pt_jsonSize;
extern const char de_json[];
extern const int de_jsonSize;
extern const char es_json[];
extern const int es_jsonSize;
extern const char fr_json[];
extern const int fr_jsonSize;
} // namespace LocaleJsonData
