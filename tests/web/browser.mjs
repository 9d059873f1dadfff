// A headless Chromium driven over the DevTools protocol through a pipe (no socket, no packages):
// the browser reads commands from its fd 3 and writes answers to its fd 4, one JSON message per
// NUL-terminated chunk.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export class Browser {
    static async launch(executable = process.env.CHROMIUM || '/usr/bin/chromium') {
        const profile = mkdtempSync(join(tmpdir(), 'maze-chromium-'));
        const args = [
            '--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--disable-default-apps', '--mute-audio', '--remote-debugging-pipe',
            `--user-data-dir=${profile}`, '--window-size=1024,768', 'about:blank',
        ];
        // A process group of its own, so that closing ends its helper processes too.
        const child = spawn(executable, args, {
            stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true,
        });
        const browser = new Browser(child, profile);
        child.stderr.on('data', (d) => { browser.stderr += d.toString(); });
        await browser.send('Target.setDiscoverTargets', { discover: true });
        return browser;
    }

    constructor(child, profile) {
        this.child = child;
        this.profile = profile;
        this.stderr = '';
        this.nextId = 1;
        this.pending = new Map();
        this.listeners = [];
        this.buffer = Buffer.alloc(0);
        this.exited = new Promise((resolve) => child.on('exit', resolve));
        child.stdio[4].on('data', (chunk) => this.receive(chunk));
        child.stdio[3].on('error', (error) => this.fail(`chromium stopped reading: ${error.message}`));
        this.gone = null;  // why the browser can answer no more, once it has exited
        child.on('error', (error) => this.fail(`chromium could not be started: ${error.message}`));
        child.on('exit', (code, signal) => {
            this.fail(`chromium exited (${code ?? signal}): ${this.stderr.slice(-2000)}`);
        });
    }

    receive(chunk) {
        this.buffer = Buffer.concat([this.buffer, chunk]);
        let end;
        while ((end = this.buffer.indexOf(0)) >= 0) {
            const message = JSON.parse(this.buffer.subarray(0, end).toString('utf8'));
            this.buffer = this.buffer.subarray(end + 1);
            if (message.id !== undefined && this.pending.has(message.id)) {
                const { resolve, reject, method } = this.pending.get(message.id);
                this.pending.delete(message.id);
                if (message.error) reject(new Error(`${method}: ${message.error.message}`));
                else resolve(message.result);
            } else if (message.method) {
                for (const listener of this.listeners) listener(message);
            }
        }
    }

    // Rejects every command waiting for an answer, and every later one.
    fail(why) {
        this.gone ??= why;
        for (const { reject } of this.pending.values()) reject(new Error(this.gone));
        this.pending.clear();
    }

    // A command of the protocol; its answer, or an error when none comes within timeoutMs.
    send(method, params = {}, sessionId = undefined, timeoutMs = 30000) {
        if (this.gone) return Promise.reject(new Error(`${method}: ${this.gone}`));
        const id = this.nextId++;
        const message = { id, method, params };
        if (sessionId) message.sessionId = sessionId;
        return new Promise((resolve, reject) => {
            const timer = setTimeout(() => {
                this.pending.delete(id);
                reject(new Error(`${method}: no answer from chromium within ${timeoutMs} ms`));
            }, timeoutMs);
            const settle = (f) => (value) => {
                clearTimeout(timer);
                f(value);
            };
            this.pending.set(id, { resolve: settle(resolve), reject: settle(reject), method });
            this.child.stdio[3].write(JSON.stringify(message) + '\0');
        });
    }

    // Waits for an event of the protocol that satisfies test, at most timeoutMs.
    waitFor(method, test = () => true, timeoutMs = 10000) {
        return new Promise((resolve, reject) => {
            const listener = (message) => {
                if (message.method === method && test(message)) {
                    this.listeners = this.listeners.filter((l) => l !== listener);
                    clearTimeout(timer);
                    resolve(message);
                }
            };
            const timer = setTimeout(() => {
                this.listeners = this.listeners.filter((l) => l !== listener);
                reject(new Error(`no ${method} within ${timeoutMs} ms`));
            }, timeoutMs);
            this.listeners.push(listener);
        });
    }

    async newPage() {
        const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
        const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
        const page = new Page(this, sessionId, targetId);
        await page.send('Page.enable');
        await page.send('Runtime.enable');
        page.consoleLines = [];
        this.listeners.push((m) => {
            if (m.sessionId !== sessionId) return;
            if (m.method === 'Runtime.consoleAPICalled') {
                page.consoleLines.push(m.params.args.map((a) => a.value ?? a.description).join(' '));
            } else if (m.method === 'Runtime.exceptionThrown') {
                page.consoleLines.push(`exception: ${m.params.exceptionDetails.exception?.description ?? m.params.exceptionDetails.text}`);
            }
        });
        return page;
    }

    async close() {
        try {
            await Promise.race([this.send('Browser.close', {}, undefined, 3000), this.exited]);
            await Promise.race([this.exited, new Promise((r) => setTimeout(r, 3000))]);
        } catch {
            // the browser may be gone already
        }
        try {
            process.kill(-this.child.pid, 'SIGKILL');  // the browser and every helper it started
        } catch {
            // the group has ended already
        }
        await Promise.race([this.exited, new Promise((r) => setTimeout(r, 3000))]);
        // The helpers held the other ends of the pipes; nothing more comes through them.
        for (const stream of this.child.stdio) stream?.destroy();
        try {
            rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
        } catch (error) {
            console.error(`# could not remove the browser profile ${this.profile}: ${error.message}`);
        }
    }
}

export class Page {
    constructor(browser, sessionId, targetId) {
        this.browser = browser;
        this.sessionId = sessionId;
        this.targetId = targetId;
    }

    send(method, params = {}) {
        return this.browser.send(method, params, this.sessionId);
    }

    async goto(url) {
        const loaded = this.browser.waitFor('Page.loadEventFired', (m) => m.sessionId === this.sessionId, 20000);
        await this.send('Page.navigate', { url });
        await loaded;
    }

    // The value of a JavaScript expression in the page (awaited when it is a promise).
    async evaluate(expression) {
        const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
            expression, awaitPromise: true, returnByValue: true,
        });
        if (exceptionDetails) {
            throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
        }
        return result.value;
    }

    // Polls expression until it is truthy; returns its value.
    async waitUntil(expression, timeoutMs = 10000, what = expression) {
        const deadline = Date.now() + timeoutMs;
        for (;;) {
            const value = await this.evaluate(expression);
            if (value) return value;
            if (Date.now() > deadline) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
            await new Promise((r) => setTimeout(r, 20));
        }
    }

    // Makes the page a touch screen of the given size in CSS pixels (before it is loaded).
    async emulateTouchScreen(width, height) {
        await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: true });
        await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    }

    // Fingers touching, moving or lifting (type touchStart, touchMove, touchEnd) at points {x, y, id}
    // of the page in CSS pixels: the fingers on the screen after the change.
    async touch(type, points) {
        await this.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    }

    // A key going down or up, as the keyboard sends it to the focused page.
    async key(type, key, code, keyCode) {
        await this.send('Input.dispatchKeyEvent', {
            type, key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode,
        });
    }
}
