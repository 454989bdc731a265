/*
 * Takes a snapshot of the mediation's state and renders it in two forms, one JSON line and a list
 * of text lines. Take does the reading, from the const Pivra, its two network components and the
 * values held by the SDKs, settings and preferences. Line calls Take itself, while TextLines works
 * only from the snapshot handed to it. Two state functions reduce the components' flags to one
 * word per cell, and small string helpers build the JSON by hand, so text from outside has to pass
 * through Str to stay valid. Nothing is kept between calls.
 */
#include "mediation/MediationReport.h"

#include <cstdio>

#include "mediation/Pivra.h"
#include "mediation/PivraSettings.h"
#include "mediation/Pivra_AdMob.h"
#include "mediation/Pivra_IronSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/sdk/LevelPlay.h"
#include "platform/sdk/MobileAds.h"
#include "platform/services/Prefs.h"
#include "project/LumoSettings.h"

namespace MediationReport {

namespace {

using Format = Pivra::AdFormat;
using Networks = VornikGames::Shared::Networks;

const char* OnOff(bool v) {
    return v ? "on" : "off";
}

// The tests run in order of precedence: no component, then the running show, then a queued
// request, then an available ad. A format with both a queued request and a loaded ad therefore
// reads as loading.
std::string AdMobState(const Pivra& p, const Pivra_AdMob* a, Format f) {
    if (!a) return "not started";
    const auto& show = p.CurrentShow();
    // CurrentShow holds one show with its format and network name, and both must match: a rewarded
    // ad running on AdMob leaves AdMob's interstitial cell at its own state.
    if (show.active && show.format == f && show.network == "ADMOB") return "showing";
    switch (f) {
        case Format::AppOpen:
            return a->isAppOpenRequestInQueue ? "loading"
                                              : (a->IsAppOpenAvailable() ? "loaded" : "idle");
        case Format::Banner:
            return "not served";
        case Format::Mrec:
            // The MREC has a showing flag of its own, tested before the queue flag, so it reads as
            // showing even when CurrentShow holds something else or a new request is queued.
            if (a->isMRECAdShowing) return "showing";
            return a->isMRECRequestInQueue ? "loading" : (a->mrecBannerAd ? "loaded" : "idle");
        case Format::Interstitial:
            return a->isInterstitialRequestInQueue
                       ? "loading"
                       : (a->IsInterstitialAvailable() ? "loaded" : "idle");
        case Format::Rewarded:
            return a->isrewardedRequestInQueue ? "loading"
                                               : (a->IsRewardedAvailable() ? "loaded" : "idle");
    }
    // Reached only by a value that has no case above.
    return "idle";
}

std::string IronSourceState(const Pivra& p, const Pivra_IronSource* s, Format f) {
    // Tested before the null check, so these two formats read the same whether or not the
    // component was created.
    if (f == Format::AppOpen || f == Format::Mrec) return "not served";
    if (!s) return "not started";
    const auto& show = p.CurrentShow();
    if (show.active && show.format == f && show.network == "MEDIATION") return "showing";
    switch (f) {
        case Format::Banner:
            // As with AdMob's MREC, the banner's own flag counts even when CurrentShow holds
            // another ad.
            if (s->isBannerAdShowing) return "showing";
            return s->isBannerRequestInQueue ? "loading"
                                             : (s->isBannerAvailable ? "loaded" : "idle");
        case Format::Interstitial:
            return s->isInterstitialRequestInQueue
                       ? "loading"
                       : (s->isInterstitialAvailable ? "loaded" : "idle");
        case Format::Rewarded:
            // There is no idle state for this format: whenever no ad is available, one counts as
            // on its way.
            return s->IsRewardedAvailable() ? "loaded" : "loading";  // the SDK loads by itself
        default:
            return "idle";
    }
}

// Makes text fit inside a JSON string: quotes and backslashes get a backslash in front, and a
// control character becomes a four-digit hex escape, 000a for a newline. Bytes from 0x80 up pass
// unchanged, which keeps UTF-8 text intact.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // Six characters and the terminator fit in the buffer. The unsigned cast in the
            // condition matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be
            // negative and be escaped as a control character.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

std::string Str(const std::string& s) {
    std::string out = "\"";
    out += Escape(s);
    out += '"';
    return out;
}

// Rounds to two decimals, so 1.256 becomes 1.26.
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string StrList(const std::vector<std::string>& list) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        // The comma goes before each item but the first, so an empty list gives [] and no list
        // ends in a comma.
        if (i) out += ',';
        out += Str(list[i]);
    }
    return out + "]";
}

}  // namespace

// Walks the formats and, inside each, the two networks, so the cells come out in pairs: AdMob,
// then MEDIATION, for one format after the other.
Snapshot Take(const Pivra& p) {
    Snapshot s;
    s.initialized = p.IsInitialized();
    s.readyNetworks = p.ReadyNetworks();
    s.silentNetworks = p.SilentNetworks();
    // Either pointer can be null, as when MediationRoutine stops for lack of a key. The state
    // functions and the "told" part below test for it.
    const Pivra_AdMob* admob = p._AdMob.Get();
    const Pivra_IronSource* is = p._IronSource.Get();
    for (int fi = 0; fi < Pivra::kFormatCount; ++fi) {
        const auto f = static_cast<Format>(fi);
        const Pivra::WalkState& walk = p.Walk(f);
        for (Networks n : {Networks::ADMOB, Networks::MEDIATION}) {
            Cell c;
            c.network = PivraSettings::NetworkName(n);
            c.format = Pivra::FormatName(f);
            c.state = n == Networks::ADMOB ? AdMobState(p, admob, f) : IronSourceState(p, is, f);
            // Statistics are kept per network name. A network without an entry for this format
            // keeps the cell's defaults: zero counts and no error.
            auto it = walk.networks.find(c.network);
            if (it != walk.networks.end()) {
                const Pivra::NetworkStats& st = it->second;
                c.lastError = st.lastError;
                c.loads = st.loads;
                c.fills = st.fills;
                c.timeouts = st.timeouts;
                // The mean covers only the loads still in `recent`, not all of st.loads. A filled
                // load of 1 s followed by an unfilled one of 3 s gives "F-", a mean of 2 and a
                // last latency of 3.
                float sum = 0;
                for (const auto& r : st.recent) {
                    sum += r.latency;
                    c.recent += r.filled ? 'F' : '-';
                }
                // An empty list would mean a division by zero and a back() on nothing; both
                // latencies stay 0 instead.
                if (!st.recent.empty()) {
                    c.lastLatency = st.recent.back().latency;
                    c.meanLatency = sum / static_cast<float>(st.recent.size());
                }
            }
            s.cells.push_back(c);
        }
        Snapshot::Retry r;
        r.format = Pivra::FormatName(f);
        r.running = walk.retryPending;
        r.delay = walk.retryDelay;
        if (walk.retryPending) {
            // Start plus delay minus now: a retry begun at 100 with a delay of 8 has 5 left at
            // 103. One that is already due but still pending would come out negative and is
            // reported as 0.
            double left = walk.retryStartedAt + walk.retryDelay - Rz::Time::GameTime();
            r.left = left > 0 ? static_cast<float>(left) : 0.f;
        }
        r.misses = walk.misses;
        s.retries.push_back(r);
    }
    // Indexing by format works because the loop above pushed one entry per format, counting up
    // from 0. The pushes must keep that order and cover these five formats.
    s.retries[static_cast<int>(Format::AppOpen)].attempt = p.appOpenRetryAttempt;
    s.retries[static_cast<int>(Format::Banner)].attempt = p.bannerRetryAttempt;
    s.retries[static_cast<int>(Format::Mrec)].attempt = p.mrecRetryAttempt;
    s.retries[static_cast<int>(Format::Interstitial)].attempt = p.interstitialRetryAttempt;
    s.retries[static_cast<int>(Format::Rewarded)].attempt = p.rewardedRetryAttempt;

    // The stored value and the working flag are reported side by side because they can differ:
    // SetGDPRConsentState takes an absent key as consent, which shows here as -1 next to granted.
    s.storedConsent = Rz::Prefs::HasKey("ConsentState") ? Rz::Prefs::GetInt("ConsentState") : -1;
    s.consent = p.ConsentState;
    s.consentRequired = p.IsConsentRequired();
    s.formOpen = p.ConsentFormOpen();
    // Read back from the SDK's request configuration rather than from PivraSettings, so a
    // difference from the "child directed" switch below becomes visible.
    if (admob)
        s.told.push_back(
            {"ADMOB child-directed",
             Rz::GoogleMobileAds::MobileAds::GetRequestConfiguration().tagForChildDirectedTreatment
                 ? "true"
                 : "false"});
    if (is) {
        s.told.push_back(
            {"MEDIATION consent", Rz::LevelPlay::LevelPlaySdk::Consent() ? "true" : "false"});
        const auto& meta = Rz::LevelPlay::LevelPlaySdk::MetaData();
        for (const char* key :
             {"do_not_sell", "setAdvertiserTrackingEnabled", "is_child_directed"}) {
            auto it = meta.find(key);
            // A key that was not set is left out, which keeps "not told" apart from "told false".
            if (it != meta.end()) s.told.push_back({std::string("MEDIATION ") + key, it->second});
        }
    }
    s.switches.push_back({"ads", OnOff(PivraSettings::IsAdvertisementsEnabled())});
    s.switches.push_back({"test mode", OnOff(PivraSettings::GetTestMode())});
    s.switches.push_back({"logs", OnOff(PivraSettings::GetLogs())});
    s.switches.push_back({"child directed", OnOff(PivraSettings::IsChildDirected())});
    for (const auto& placement : VornikGames::Lumo::Settings::LumoSettings::Instance().AdPlacement)
        s.switches.push_back(
            {VornikGames::Shared::ToString(placement.PlacementName), OnOff(placement.Use)});

    s.pauseBackgroundAds = p.pauseBackgroundAds;
    // The reference stays empty when CreateAppOpenLoader finds no template, and that counts as not
    // shown.
    s.loaderShown = p.appOpenLoader && p.appOpenLoader->ActiveSelf();
    const auto& show = p.CurrentShow();
    if (show.active)
        s.showing = std::string(Pivra::FormatName(show.format)) + " on " + show.network +
                    (show.placement.empty() ? "" : " (" + show.placement + ")");
    const auto& t = p.Totals();
    // These names become the JSON keys and the text labels, in this order. deferredForConsent is
    // reported as heldForConsent.
    s.totals = {{"shows", t.shows},
                {"opened", t.opened},
                {"closed", t.closed},
                {"rewards", t.rewards},
                {"duplicateRewards", t.duplicateRewards},
                {"refusedShows", t.refusedShows},
                {"showFailures", t.showFailures},
                {"watchdogReleases", t.watchdogReleases},
                {"earlyCloses", t.earlyCloses},
                {"heldForConsent", t.deferredForConsent}};
    return s;
}

// Appends the parts in a fixed order, each section opening its own bracket and the next append
// closing it, so a section can't be moved without its closing brackets.
std::string Line(const Pivra& pivra) {
    const Snapshot s = Take(pivra);
    std::string out =
        "{\"mediation\":{\"initialized\":" + std::string(s.initialized ? "true" : "false");
    out += ",\"ready\":" + StrList(s.readyNetworks) + ",\"silent\":" + StrList(s.silentNetworks);
    out += ",\"formats\":[";
    for (size_t i = 0; i < s.cells.size(); ++i) {
        const Cell& c = s.cells[i];
        // The separator is wrapped in std::string because + can't join two plain character
        // pointers.
        out += std::string(i ? "," : "") + "{\"network\":" + Str(c.network) +
               ",\"format\":" + Str(c.format) + ",\"state\":" + Str(c.state) +
               ",\"loads\":" + std::to_string(c.loads) + ",\"fills\":" + std::to_string(c.fills) +
               ",\"timeouts\":" + std::to_string(c.timeouts) + ",\"recent\":" + Str(c.recent) +
               ",\"meanLatency\":" + Num(c.meanLatency) + ",\"lastError\":" + Str(c.lastError) +
               "}";
    }
    out += "],\"retries\":{";
    for (size_t i = 0; i < s.retries.size(); ++i) {
        const auto& r = s.retries[i];
        out += std::string(i ? "," : "") + Str(r.format) +
               ":{\"running\":" + (r.running ? "true" : "false") + ",\"delay\":" + Num(r.delay) +
               ",\"left\":" + Num(r.left) + ",\"attempt\":" + std::to_string(r.attempt) +
               ",\"misses\":" + std::to_string(r.misses) + "}";
    }
    out += "},\"consent\":{\"stored\":" + std::to_string(s.storedConsent) +
           ",\"granted\":" + (s.consent ? "true" : "false") +
           ",\"required\":" + (s.consentRequired ? "true" : "false") +
           ",\"formOpen\":" + (s.formOpen ? "true" : "false") + ",\"told\":{";
    for (size_t i = 0; i < s.told.size(); ++i)
        out += std::string(i ? "," : "") + Str(s.told[i].first) + ":" + Str(s.told[i].second);
    // Closes "told" and then "consent".
    out += "}},\"switches\":{";
    for (size_t i = 0; i < s.switches.size(); ++i)
        out +=
            std::string(i ? "," : "") + Str(s.switches[i].first) + ":" + Str(s.switches[i].second);
    out += "},\"pauseBackgroundAds\":" + std::string(s.pauseBackgroundAds ? "true" : "false") +
           ",\"loaderShown\":" + (s.loaderShown ? "true" : "false") +
           ",\"showing\":" + Str(s.showing) + ",\"totals\":{";
    for (size_t i = 0; i < s.totals.size(); ++i)
        out += std::string(i ? "," : "") + Str(s.totals[i].first) + ":" +
               std::to_string(s.totals[i].second);
    // The three braces close "totals", "mediation" and the outer object.
    return out + "}}}";
}

// Adds `items` after `title`, wrapped into lines of at most `width` characters.
static void Wrapped(std::vector<std::string>& lines, const std::string& title,
                    const std::vector<std::string>& items, size_t width = 104) {
    std::string line = title;
    for (const auto& item : items) {
        // Breaks when the line, a space and the item would pass the width. The second test
        // prevents a break before the first item, so an item too long for any line is still placed
        // and goes over the width.
        if (line.size() + 1 + item.size() > width && line.size() > title.size()) {
            lines.push_back(line);
            // Continuation lines start with as many spaces as the title has characters, which
            // lines their items up under the first one.
            line = std::string(title.size(), ' ');
        }
        line += " " + item;
    }
    lines.push_back(line);
}

std::vector<std::string> TextLines(const Snapshot& s) {
    std::vector<std::string> lines;
    std::string head = std::string("Mediation ") + (s.initialized ? "ready" : "starting");
    if (!s.silentNetworks.empty()) {
        head += "  silent:";
        for (const auto& n : s.silentNetworks)
            head += " " + n;
    }
    if (!s.showing.empty()) head += "  showing: " + s.showing;
    lines.push_back(head);
    for (const Cell& c : s.cells) {
        // A format the network doesn't serve is hidden, unless loads were counted for it all the
        // same.
        if (c.state == "not served" && c.loads == 0) continue;
        char buf[256];
        // Padded columns keep the rows aligned. snprintf cuts the row at 255 characters, so a very
        // long error loses its end. The temporary error string lives until the call has returned,
        // which keeps its c_str() valid.
        std::snprintf(buf, sizeof buf, "%-9s %-12s %-11s fill %d/%d  %5.2f s  %-10s %s",
                      c.network.c_str(), c.format.c_str(), c.state.c_str(), c.fills, c.loads,
                      c.meanLatency, c.recent.c_str(),
                      c.lastError.empty() ? "" : ("error: " + c.lastError).c_str());
        lines.push_back(buf);
    }
    std::string retry = "Retry:";
    for (const auto& r : s.retries) {
        if (!r.running) continue;
        char buf[96];
        std::snprintf(buf, sizeof buf, " %s %.0f s (%.0f left)", r.format.c_str(), r.delay, r.left);
        retry += buf;
    }
    // An unchanged prefix means that no format had a retry running.
    lines.push_back(retry == "Retry:" ? "Retry: none running" : retry);
    std::string consent = "Consent: stored " + std::to_string(s.storedConsent) +
                          (s.consent ? " (granted)" : " (not granted)") +
                          (s.consentRequired ? ", GDPR applies" : "") +
                          (s.formOpen ? ", form open" : "");
    lines.push_back(consent);
    std::vector<std::string> items;
    for (const auto& [k, v] : s.told)
        items.push_back(k + "=" + v);
    Wrapped(lines, "Told:", items);
    items.clear();
    for (const auto& [k, v] : s.switches)
        items.push_back(k + " " + v + ";");
    Wrapped(lines, "Switches:", items);
    // The assignment also drops the switches still in `items`, so the totals below are added to a
    // fresh list.
    items = {std::string("pause ") + (s.pauseBackgroundAds ? "set," : "clear,"),
             std::string("loader ") + (s.loaderShown ? "up;" : "down;")};
    for (const auto& [k, v] : s.totals)
        items.push_back(k + " " + std::to_string(v));
    Wrapped(lines, "Run:", items);
    return lines;
}

}  // namespace MediationReport
