// Keeps the served page for use with no network, so that a tablet that has
// opened it once starts it again anywhere. The build writes in the site's
// files and a version made from their contents: each new build is a new cache,
// and the caches of older builds are deleted once it takes over. Until the
// build fills them in, the version's string and the empty list (its comment
// included) stand in for them, so that this file is JavaScript as it is.
//
// While the network answers, every file comes from it (so an update is never
// hidden behind an older copy) and the copy kept is renewed; without a
// network the kept copy answers.
"use strict";

const version = "@PELIXAR_SITE_VERSION@";
const siteFiles = /* @PELIXAR_SITE_FILES@ */ [];
const cacheName = `pelixar-${version}`;

// The page kept must be this build's, which loads its files from the folder
// of this version: a page of another build (the site was built again while
// this worker installed) would ask for files this cache lacks. Then nothing
// is kept, and the browser installs the newer worker when it next looks.
async function install() {
    const cache = await caches.open(cacheName);
    await cache.addAll(["./", ...siteFiles]);
    for (const page of ["./", "index.html"]) {
        const kept = await cache.match(page);
        if (kept && !(await kept.text()).includes(`v/${version}/`)) {
            await caches.delete(cacheName);
            throw new Error(`pelixar: the site changed while version ${version} was being kept`);
        }
    }
    await self.skipWaiting();
}

self.addEventListener("install", (event) => {
    event.waitUntil(install());
});

self.addEventListener("activate", (event) => {
    event.waitUntil(
        caches
            .keys()
            .then((names) => Promise.all(names.filter((name) => name !== cacheName).map((name) => caches.delete(name))))
            .then(() => self.clients.claim()),
    );
});

async function fromNetworkOrCache(request) {
    const cache = await caches.open(cacheName);
    try {
        const response = await fetch(request, { cache: "no-cache" });
        if (response.ok) {
            await cache.put(request, response.clone());
        }
        return response;
    } catch (error) {
        const kept = await cache.match(request, { ignoreSearch: true });
        if (kept) {
            return kept;
        }
        throw error;
    }
}

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method === "GET" && new URL(request.url).origin === self.location.origin) {
        event.respondWith(fromNetworkOrCache(request));
    }
});
